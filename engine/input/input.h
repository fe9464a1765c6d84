#pragma once
// What the game and the program use of input: the pointer, fingers and keys of this frame.
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/input_module.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

/// The player's pointer, fingers and keys as of this frame. Device events that arrive between
/// frames are applied together at the start of the next frame, so a press and a release within
/// one frame are both seen. Touches stand in for the primary button: the first finger down
/// presses it, the last finger up releases it, and the pointer follows the first finger.
/// The Space key holds the primary button too (a tap for a keyboard player), without a position.
/// Positions are window pixels, origin at the top left, y down.
class Input {
 public:
  /// The button went down this frame (0 primary, 1 secondary).
  static bool GetMouseButtonDown(int button);
  /// The button is held now.
  static bool GetMouseButton(int button);
  /// The button went up this frame.
  static bool GetMouseButtonUp(int button);
  /// True when the Space key alone holds the primary button, or alone pressed it this frame (no
  /// pointer, no finger): such a press is over no interface element.
  static bool primaryFromKeyOnly();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static Vec2 mousePosition();
  /// True where the device has a touch screen (told by a TouchScreen event, or shown by a
  /// touch).
  static bool touchSupported();
  /// Fingers on the screen this frame, those lifted in it included: at most 20 (further new
  /// fingers are ignored until some are lifted).
  static int touchCount();
  /// The touch at `index` (0 the first finger down); a default touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  /// Queues a device event for the start of the next frame (the platform shell, tests).
  static void Queue(const InputEvent& event);
  /// Sets touch support at once (tests; devices queue a TouchScreen event instead, so that
  /// recordings carry it).
  static void SetTouchSupported(bool supported);
  /// Applies the queued events: the start of a frame. Called by the input system.
  static void ApplyQueued();
  /// Drops the events queued since the last frame (a replay replaces the device).
  static void DiscardQueued();
  /// The events applied at the start of this frame.
  static const std::vector<InputEvent>& eventsThisFrame();
  /// Forgets every event, button, key and touch (a new engine, a test).
  static void Reset();

  /// Whether the developer shortcuts (the secondary button's instant win, the L key's background
  /// cycle) work: off for players, on with --dev or the project's "developer" setting. Kept
  /// across Reset, for the run.
  static bool developerShortcuts();
  static void SetDeveloperShortcuts(bool on);
};

}  // namespace engine
