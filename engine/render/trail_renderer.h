#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// A ribbon left behind by its node: the node's positions over the last "time" seconds of game
/// time, a new point each time it has moved "minVertexDistance" metres, drawn facing the camera
/// "startWidth" wide at the node and "endWidth" at the old end, its colour going from
/// "startColor" to "endColor" along it. No new points come while "emitting" is false.
class TrailRenderer : public Component {
 public:
  static void Describe(TypeBuilder<TrailRenderer>& t);

  void OnEnable() override;
  void OnDisable() override;

  struct Point {
    Vec3 position{0.0f};
    double time = 0.0;
  };

  void SetColors(const Color& start, const Color& end);
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidths(float start, float end);
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  /// Forgets every point.
  void Clear() {
    points_.clear();
    headLive_ = false;
  }
  /// The points, oldest first; the node's current position is the last.
  const std::vector<Point>& points() const { return points_; }
  /// Adds the node's position at game time `now` and drops points older than "time" (done once
  /// a frame before drawing).
  void Sample(double now);
  /// The game time of the last Sample.
  double sampledAt() const { return sampledAt_; }

  /// Every enabled trail on an active object.
  static const std::vector<TrailRenderer*>& all();

 private:
  float time_ = 0.5f;
  float startWidth_ = 0.2f;
  float endWidth_ = 0.0f;
  Color startColor_{1.0f};
  Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  std::vector<Point> points_;
  double sampledAt_ = 0.0;
  bool headLive_ = false;  // the last point follows the node
  size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
