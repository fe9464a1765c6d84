#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Button;
class Graphic;

/// Pointer hits on the interface. Points are window pixels (origin top left, y down). A hit is a
/// raycast-target graphic (enabled, on an active object, under an enabled root canvas) whose
/// rectangle as drawn (turned and scaled) holds the point; the top-most is the one drawn last
/// (higher canvas sort order, then later in the tree).
class EventSystem {
 public:
  /// True when the mouse pointer (or the first finger, on touch screens) is over an element.
  static bool IsPointerOverGameObject();
  /// True when the touch with this finger id is down and over an element.
  static bool IsPointerOverGameObject(int fingerId);
  /// True when this frame's primary press (mouse button or first finger) came down over an
  /// element, judged from the interface as it stood when the press came: a click of the same
  /// frame that hides the element does not change the answer. False when nothing was pressed.
  static bool IsPressOverGameObject();
  /// Every raycast-target graphic under a window point, top-most first.
  static std::vector<Graphic*> RaycastAll(Vec2 windowPoint);
  /// The top-most raycast-target graphic under a window point, or null.
  static Graphic* Raycast(Vec2 windowPoint);
  /// The button a press at this point goes to: the button on the top-most hit's object or its
  /// nearest ancestor with one, when it is interactable. An element on top without a button
  /// (or with a button that is not interactable) takes the press itself: null.
  static Button* ButtonAt(Vec2 windowPoint);

  /// Applies this frame's primary presses and releases: a press marks the button under it, a
  /// release over the same button clicks it; a held press moved far enough drags the scroll
  /// area under it (ScrollRect). Called by the interface system at frame start.
  static void ProcessInput();
  /// Clicks dispatched since the program started.
  static long clickCount();
  /// Forgets the held press.
  static void Reset();

 private:
  static void Press(Vec2 windowPoint);
  static void Release(Vec2 windowPoint);
  static void UpdateDrag(Vec2 windowPoint);
};

}  // namespace engine
