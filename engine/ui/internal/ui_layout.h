#pragma once
// Layout of interface elements, shared by drawing, hit-testing and RectTransform. Internal to
// engine/ui.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;
class Node;

/// Where an element is: its own space (origin at the pivot, canvas units, y up) to window
/// pixels, and its rectangle.
struct UiFrame {
  glm::mat3 toWindow{1.0f};
  Vec2 size{0.0f};
  Vec2 pivot{0.5f};

  UiRect rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
  Vec2 ToWindow(Vec2 p) const;
  Vec2 FromWindow(Vec2 windowPoint) const;
  /// Window pixels per canvas unit here (the square root of the area scale).
  float pixelsPerUnit() const;
  bool Contains(Vec2 windowPoint) const;
};

/// A window-aligned box that masks clip drawing and hits to; none when not active.
struct UiClip {
  bool active = false;
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  bool Contains(Vec2 windowPoint) const {
    return !active || (windowPoint.x >= min.x && windowPoint.x <= max.x && windowPoint.y >= min.y &&
                       windowPoint.y <= max.y);
  }
  /// The overlap with the window box of a frame's rectangle.
  UiClip Within(const UiFrame& frame) const;
};

/// A graphic in drawing order with its frame and the clip of the masks above it.
struct PlacedGraphic {
  Graphic* graphic;
  UiFrame frame;
  UiClip clip;
  bool Hit(Vec2 windowPoint) const {
    return clip.Contains(windowPoint) && frame.Contains(windowPoint);
  }
};

class UiLayout {
 public:
  /// The frame of a root canvas for the current window.
  static UiFrame CanvasFrame(const Canvas& canvas);
  /// The frame of `child` inside its parent's frame.
  static UiFrame ChildFrame(const UiFrame& parent, const Node& child);
  /// The frame of any node below (or on) a root canvas; false when it is on none.
  static bool FrameOf(const Node& node, UiFrame& out);
  /// The root canvas above (or on) a node, or null.
  static Canvas* RootCanvasOf(const Node& node);
  /// The size of a node's rectangle, also outside a canvas (a parentless element's parent
  /// counts as 0 x 0).
  static Vec2 SizeOf(const Node& node);
  /// Every enabled graphic on an active object of an enabled root canvas, bottom first.
  static std::vector<PlacedGraphic> VisibleGraphics();
  /// Returns true to end a walk over the graphics.
  using GraphicVisit = std::function<bool(const PlacedGraphic&)>;
  /// Walks the graphics of VisibleGraphics top-most first, without making the list, until
  /// `visit` returns true; true when it did. With `raycastTargetsOnly` it visits only the
  /// graphics that take hits, and works out where nothing else is: hit tests walk the whole
  /// interface each physics step.
  static bool VisitTopFirst(const GraphicVisit& visit, bool raycastTargetsOnly);
};

}  // namespace engine
