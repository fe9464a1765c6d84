/*
 * Turns queued device events into the button, key, pointer and touch state that the getters report
 * for a frame. Queue only appends; ApplyQueued clears the previous frame's edges, swaps the queue
 * in and plays it in order, so the getters see a whole frame's events at once. Mouse, fingers and
 * Space share button 0 through one bit each, which decides when its down and up edges fire. The
 * state lives in one run-wide InputState, apart from the developer switch.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/run_state.h"

namespace engine {
namespace {
constexpr int kButtons = 3;
// Must equal the number of Key enumerators, None to Down: KeyIndex feeds the key arrays without a
// range check, so a new Key needs a larger value here.
constexpr int kKeys = 9;

// What holds a button down: a button can be held by the mouse, a finger and (the primary one)
// the Space key at once, and is released when the last of them lets go.
enum Source : unsigned { kMouse = 1u, kFinger = 2u, kSpaceKey = 4u };

struct InputState {
  std::vector<InputEvent> queued;
  std::vector<InputEvent> applied;
  // One bit per Source still holding the button; zero means released.
  unsigned heldBy[kButtons] = {};
  // Sources that pressed during this frame, kept even if they let go again before it ends.
  unsigned pressedBy[kButtons] = {};  // this frame
  bool down[kButtons] = {};
  bool up[kButtons] = {};
  bool keyHeld[kKeys] = {};
  bool keyDown[kKeys] = {};
  Vec2 pointer{0.0f};
  bool touchSupported = false;
  std::vector<Touch> touches;
};

InputState& State() { return RunState<InputState>(); }

int KeyIndex(Key k) { return static_cast<int>(k); }

// Only the first source to hold the button makes a down edge. With the mouse holding (1), Space
// makes heldBy 5 and no second edge; when the mouse lets go 4 remains, and the up edge waits for
// Space.
void Press(InputState& s, int button, Source source) {
  if (button < 0 || button >= kButtons) return;
  if (!s.heldBy[button]) s.down[button] = true;
  s.heldBy[button] |= source;
  s.pressedBy[button] |= source;
}

void Release(InputState& s, int button, Source source) {
  // A release from a source that isn't holding is ignored, so a stray one makes no up edge.
  if (button < 0 || button >= kButtons || !(s.heldBy[button] & source)) return;
  s.heldBy[button] &= ~static_cast<unsigned>(source);
  if (!s.heldBy[button]) s.up[button] = true;
}

// Apart from the input state, so that a Reset (a replay taking over) keeps it.
struct DeveloperSwitch {
  bool on = false;
};

// Fingers on the screen in one frame, those lifted in it included.
constexpr size_t kMostTouches = 20;

// Skips ended touches, so a finger lifted and put down again within a frame gets a fresh entry.
// The pointer is good only until touches next changes.
Touch* FindTouch(InputState& s, int finger) {
  for (Touch& t : s.touches)
    if (t.fingerId == finger && t.phase != TouchPhase::Ended) return &t;
  return nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && State().down[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && State().heldBy[b] != 0; }
// Held and pressed bits are joined so that a Space tap inside one frame, which leaves heldBy 0 but
// pressedBy 4, still counts. A mouse press in the same frame gives 5, hence false.
bool Input::primaryFromKeyOnly() { return (State().heldBy[0] | State().pressedBy[0]) == kSpaceKey; }
bool Input::developerShortcuts() { return RunState<DeveloperSwitch>().on; }
void Input::SetDeveloperShortcuts(bool on) { RunState<DeveloperSwitch>().on = on; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && State().up[b]; }
bool Input::GetKeyDown(Key k) { return State().keyDown[KeyIndex(k)]; }
bool Input::GetKey(Key k) { return State().keyHeld[KeyIndex(k)]; }
Vec2 Input::mousePosition() { return State().pointer; }
bool Input::touchSupported() { return State().touchSupported; }
int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = State().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
// Refers to the live list, which the next ApplyQueued changes.
const std::vector<Touch>& Input::touches() { return State().touches; }
void Input::Queue(const InputEvent& event) { State().queued.push_back(event); }
void Input::SetTouchSupported(bool supported) { State().touchSupported = supported; }
const std::vector<InputEvent>& Input::eventsThisFrame() { return State().applied; }
void Input::DiscardQueued() { State().queued.clear(); }
// Also drops queued events and touch support.
void Input::Reset() { State() = InputState{}; }

void Input::ApplyQueued() {
  InputState& s = State();
  // Edges last one frame, while heldBy and keyHeld carry over.
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
  std::fill(std::begin(s.pressedBy), std::end(s.pressedBy), 0u);
  // Fingers lifted last frame are gone; the others rest until they move again.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                  s.touches.end());
  for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;

  // The applied events stay readable until the next call; the swap hands the old ones to queued,
  // where they are cleared.
  s.applied.swap(s.queued);
  s.queued.clear();
  for (const InputEvent& e : s.applied) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        s.pointer = e.position;
        Press(s, e.button, kMouse);
        break;
      case InputEvent::Type::PointerUp:
        s.pointer = e.position;
        Release(s, e.button, kMouse);
        break;
      case InputEvent::Type::PointerMove:
        s.pointer = e.position;
        break;
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown for a key already held makes no new edge.
        if (!s.keyHeld[KeyIndex(e.key)]) s.keyDown[KeyIndex(e.key)] = true;
        s.keyHeld[KeyIndex(e.key)] = true;
        if (e.key == Key::Space) Press(s, 0, kSpaceKey);  // a tap for a keyboard player
        break;
      case InputEvent::Type::KeyUp:
        s.keyHeld[KeyIndex(e.key)] = false;
        if (e.key == Key::Space) Release(s, 0, kSpaceKey);
        break;
      case InputEvent::Type::TouchScreen:
        s.touchSupported = e.touchScreen;
        break;
      case InputEvent::Type::TouchDown: {
        // Set even when the touch itself is ignored below.
        s.touchSupported = true;  // a finger on the screen proves there is one
        // No screen tracks more fingers: a flood of new ones (a bad recording) costs nothing.
        if (s.touches.size() >= kMostTouches || FindTouch(s, e.fingerId)) break;
        // Worked out before the new touch is added, which would otherwise count itself. Fingers
        // lifted this frame don't count as down.
        const bool first = std::none_of(s.touches.begin(), s.touches.end(), [](const Touch& t) {
          return t.phase != TouchPhase::Ended;
        });
        s.touches.push_back({e.fingerId, e.position, TouchPhase::Began});
        if (first) {
          s.pointer = e.position;
          Press(s, 0, kFinger);
        }
        break;
      }
      case InputEvent::Type::TouchMove:
        if (Touch* t = FindTouch(s, e.fingerId)) {
          t->position = e.position;
          // A finger that lands and moves in one frame stays Began, so readers don't miss its
          // start.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
          // The front entry leads the pointer. Once it has lifted and been erased at the next
          // frame's start, the next finger in the list leads.
          if (t == &s.touches.front()) s.pointer = e.position;
        }
        break;
      case InputEvent::Type::TouchUp:
        if (Touch* t = FindTouch(s, e.fingerId)) {
          t->position = e.position;
          // The entry stays in the list for the rest of the frame, so readers see the lift.
          t->phase = TouchPhase::Ended;
          const bool last = std::none_of(s.touches.begin(), s.touches.end(), [](const Touch& x) {
            return x.phase != TouchPhase::Ended;
          });
          // With two fingers down, lifting one leaves button 0 held and the pointer where it was;
          // lifting the second moves the pointer and releases the finger's hold.
          if (last) {
            s.pointer = e.position;
            Release(s, 0, kFinger);
          }
        }
        break;
    }
  }
}

}  // namespace engine
