#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

class Canvas;

/// A rectangle in an element's own space: x, y the lower left corner relative to the pivot,
/// in canvas units, y up.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// The rectangle of an interface element, laid out inside its parent's rectangle (or the
/// canvas). Canvas units (the reference resolution's pixels), y up. Anchors are fractions of
/// the parent's rectangle (0,0 its lower left, 1,1 its upper right); the pivot is the fraction
/// of this rectangle that sits at the anchored position and about which it scales and turns.
///
/// The node's local position x, y IS the anchored position (the pivot's offset from the anchor
/// point), so code that moves an element through its node moves it on screen; the node's local
/// scale scales the element about its pivot and its rotation turns it (seen from the front, so a
/// turn about z spins it in the plane, positive counter-clockwise). A node between elements that
/// has no RectTransform passes its parent's rectangle on, offset by its local position.
class RectTransform : public Component {
 public:
  static void Describe(TypeBuilder<RectTransform>& t);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  /// The node's local position x, y.
  Vec2 anchoredPosition() const;
  /// Size minus the part set by the anchors: the size itself when both anchors coincide.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  /// Sets the node's local position x, y (z is kept).
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  /// The rectangle in the element's own space, as laid out now.
  UiRect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }
  /// Sets sizeDelta so that the rectangle gets this size with the current anchors.
  void SetSize(Vec2 size);
  /// The size of the parent's rectangle (the canvas for a top element; 0,0 outside a canvas).
  Vec2 parentSize() const;

  /// The root canvas this element is drawn on, or null.
  Canvas* canvas() const;
  /// The pivot in window pixels (origin top left, y down, like Input::mousePosition); the
  /// anchored position when the element is on no canvas.
  Vec2 screenPosition() const;
  /// Moves the element so that its pivot lands on a window point (e.g. the pointer).
  void SetScreenPosition(Vec2 windowPoint);
  /// The four corners in window pixels: lower left, upper left, upper right, lower right (as
  /// the element shows them, turned and scaled). False when the element is on no canvas.
  bool GetScreenCorners(Vec2 corners[4]) const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
