#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

class RectTransform;

/// Scrolls its content by dragging: a primary press on any raycast-target graphic on its object
/// or below it, moved more than kDragThreshold window pixels, drags `content` (its anchored
/// position, on the axes switched on) with the pointer until the release; the press of a button
/// under the pointer is then cancelled, so a drag never clicks. The content is not held inside
/// any bounds: the owner clamps it where it wants (as a level list does).
class ScrollRect : public Component {
 public:
  static void Describe(TypeBuilder<ScrollRect>& t);
  static constexpr float kDragThreshold = 10.0f;

  void Update() override;
  void OnDisable() override;

  RectTransform* content() const { return content_; }
  void SetContent(RectTransform* content) { content_ = content; }
  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  void SetVertical(bool on) { vertical_ = on; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  /// True while a drag moves the content.
  bool isDragging() const { return dragging_; }
  /// The content's speed in its parent's units per second.
  Vec2 velocity() const { return velocity_; }

 private:
  friend class EventSystem;
  RectTransform* content_ = nullptr;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  bool dragging_ = false;
  Vec2 velocity_{0.0f};
};

}  // namespace engine
