#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/internal/ui_layout.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
namespace {
// The scroll area under the press, and where the pointer was when its drag last moved it.
struct Drag {
  Weak<ScrollRect> scroll;
  Vec2 pressAt{0.0f};
  Vec2 last{0.0f};
};

// Whether the press of a frame came down over the interface, decided before that frame's
// clicks run (a click may hide the very panel the press was on).
struct PressSeen {
  long frame = -1;
  bool overInterface = false;
};

struct PointerState {
  Weak<Button> held;
  Drag drag;
  long clicks = 0;
  PressSeen lastPress;
};

Weak<Button>& Held() { return RunState<PointerState>().held; }
Drag& CurrentDrag() { return RunState<PointerState>().drag; }
PressSeen& LastPress() { return RunState<PointerState>().lastPress; }

bool IsPress(const InputEvent& e) {
  return (e.type == InputEvent::Type::PointerDown && e.button == 0) ||
         e.type == InputEvent::Type::TouchDown;
}
bool IsRelease(const InputEvent& e) {
  return (e.type == InputEvent::Type::PointerUp && e.button == 0) ||
         e.type == InputEvent::Type::TouchUp;
}

}  // namespace

namespace {
// The hits of one window point, walked top-most first.
struct HitTest {
  Vec2 point;
  // An open modal panel takes every hit: what lies outside it cannot be reached, wherever it is
  // drawn.
  const ModalPanel* modal = ModalPanel::TopMost();
  bool Hits(const PlacedGraphic& placed) const {
    return placed.Hit(point) && (!modal || modal->Holds(*placed.graphic));
  }
};
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 windowPoint) {
  struct {
    HitTest test;
    std::vector<Graphic*> hits;
  } all{{windowPoint}, {}};
  UiLayout::VisitTopFirst(
      [&all](const PlacedGraphic& placed) {
        if (all.test.Hits(placed)) all.hits.push_back(placed.graphic);
        return false;
      },
      true);
  return all.hits;
}

Graphic* EventSystem::Raycast(Vec2 windowPoint) {
  struct {
    HitTest test;
    Graphic* top = nullptr;
  } first{{windowPoint}};
  UiLayout::VisitTopFirst(
      [&first](const PlacedGraphic& placed) {
        if (!first.test.Hits(placed)) return false;
        first.top = placed.graphic;
        return true;
      },
      true);
  return first.top;
}

namespace {
// An open modal panel covers the whole screen; elsewhere what is hit there.
bool OverInterface(Vec2 windowPoint) {
  return ModalPanel::TopMost() || EventSystem::Raycast(windowPoint) != nullptr;
}
// The Space key presses the primary button with no place on the screen: over no element, but
// an open modal panel still takes it.
bool KeyPressOverInterface() { return ModalPanel::TopMost() != nullptr; }
}  // namespace

bool EventSystem::IsPointerOverGameObject() {
  if (Input::primaryFromKeyOnly()) return KeyPressOverInterface();
  return OverInterface(Input::mousePosition());
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return OverInterface(t.position);
  return false;
}

namespace {
// The button a press on `hit` (the top-most hit, or null) goes to.
Button* ButtonOf(Graphic* hit) {
  if (!hit) return nullptr;
  Button* button = hit->gameObject()->GetComponentInParent<Button>();
  return button && button->interactable() && button->isActiveAndEnabled() ? button : nullptr;
}
}  // namespace

Button* EventSystem::ButtonAt(Vec2 windowPoint) { return ButtonOf(Raycast(windowPoint)); }

namespace {
// Where this frame's press and release happened and in which order, from the frame's events;
// the pointer's final position stands in when they were not seen (a replay of button states).
struct FrameTaps {
  Vec2 pressAt{0.0f};
  Vec2 releaseAt{0.0f};
  bool releaseBeforePress = false;
  bool pressByKeyOnly = false;    // the Space key pressed, no pointer or finger did
  bool releaseByKeyOnly = false;  // the Space key let go, no pointer or finger did
};
FrameTaps ReadFrameTaps() {
  const auto& events = Input::eventsThisFrame();
  size_t firstPress = events.size(), lastRelease = events.size();
  bool spaceDown = false, spaceUp = false;
  for (size_t i = 0; i < events.size(); ++i) {
    if (IsPress(events[i]) && firstPress == events.size()) firstPress = i;
    if (IsRelease(events[i])) lastRelease = i;
    if (events[i].key == Key::Space) {
      spaceDown |= events[i].type == InputEvent::Type::KeyDown;
      spaceUp |= events[i].type == InputEvent::Type::KeyUp;
    }
  }
  const Vec2 pointer = Input::mousePosition();
  FrameTaps taps;
  taps.pressByKeyOnly = spaceDown && firstPress == events.size();
  taps.releaseByKeyOnly = spaceUp && lastRelease == events.size();
  taps.pressAt = firstPress < events.size() ? events[firstPress].position : pointer;
  taps.releaseAt = lastRelease < events.size() ? events[lastRelease].position : pointer;
  taps.releaseBeforePress = lastRelease < firstPress;
  return taps;
}
}  // namespace

bool EventSystem::IsPressOverGameObject() {
  if (!Input::GetMouseButtonDown(0)) return false;
  PressSeen& seen = LastPress();
  // Without an interface system this frame, the press is judged now.
  if (seen.frame != Time::frameCount()) {
    const FrameTaps taps = ReadFrameTaps();
    seen = {Time::frameCount(),
            taps.pressByKeyOnly ? KeyPressOverInterface() : OverInterface(taps.pressAt)};
  }
  return seen.overInterface;
}

void EventSystem::ProcessInput() {
  bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0);
  if (!pressed && !released) {
    if (Input::GetMouseButton(0)) UpdateDrag(Input::mousePosition());
    return;
  }
  const FrameTaps taps = ReadFrameTaps();
  // The Space key taps the game, never a button: it has no place on the screen.
  if (taps.pressByKeyOnly) {
    pressed = false;
    LastPress() = {Time::frameCount(), KeyPressOverInterface()};
  }
  if (taps.releaseByKeyOnly) released = false;
  if (!pressed && !released) return;
  const Vec2 pressAt = taps.pressAt, releaseAt = taps.releaseAt;
  if (pressed && released && taps.releaseBeforePress) {
    Release(releaseAt);  // the end of an earlier press, then a new one that is still held
    Press(pressAt);
    return;
  }
  if (pressed) Press(pressAt);
  if (released) {
    UpdateDrag(releaseAt);
    Release(releaseAt);
  }
}

void EventSystem::Press(Vec2 at) {
  // One hit test serves the whole press: nothing it does changes what lies under the point.
  Graphic* hit = Raycast(at);
  LastPress() = {Time::frameCount(), ModalPanel::TopMost() || hit};
  if (Button* old = Held().alive()) old->pressed_ = false;
  Button* button = ButtonOf(hit);
  Held() = button;
  if (button) button->pressed_ = true;
  Drag& drag = CurrentDrag();
  if (ScrollRect* old = drag.scroll.alive()) old->dragging_ = false;
  ScrollRect* scroll = hit ? hit->gameObject()->GetComponentInParent<ScrollRect>() : nullptr;
  drag = {scroll && scroll->isActiveAndEnabled() ? scroll : nullptr, at, at};
  if (ScrollRect* held = drag.scroll.alive())
    held->velocity_ = Vec2(0.0f);  // a press stops a glide
}

void EventSystem::UpdateDrag(Vec2 at) {
  Drag& drag = CurrentDrag();
  ScrollRect* scroll = drag.scroll.alive();
  if (!scroll || !scroll->isActiveAndEnabled()) return;
  if (!scroll->dragging_) {
    if (glm::length(at - drag.pressAt) <= ScrollRect::kDragThreshold) return;
    scroll->dragging_ = true;
    drag.last = at;
    if (Button* held = Held().alive()) held->pressed_ = false;  // a drag never clicks
    Held() = nullptr;
    return;
  }
  RectTransform* content = scroll->content();
  const Node* parent = content ? content->node().parent() : nullptr;
  UiFrame parentFrame;
  if (parent && UiLayout::FrameOf(*parent, parentFrame)) {
    Vec2 delta = parentFrame.FromWindow(at) - parentFrame.FromWindow(drag.last);
    if (!scroll->horizontal()) delta.x = 0.0f;
    if (!scroll->vertical()) delta.y = 0.0f;
    content->SetAnchoredPosition(content->anchoredPosition() + delta);
    // The glide after the release keeps the speed of the last moments of the drag.
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f)
      scroll->velocity_ += (delta / dt - scroll->velocity_) * std::min(1.0f, dt * 10.0f);
  }
  drag.last = at;
}

void EventSystem::Release(Vec2 at) {
  Drag& drag = CurrentDrag();
  if (ScrollRect* scroll = drag.scroll.alive()) scroll->dragging_ = false;
  drag.scroll = nullptr;
  Button* button = Held().alive();
  Held() = nullptr;
  if (!button) return;
  const bool wasPressed = button->pressed_;
  button->pressed_ = false;
  if (wasPressed && ButtonAt(at) == button) {
    ++RunState<PointerState>().clicks;
    button->Click();
  }
}
long EventSystem::clickCount() { return RunState<PointerState>().clicks; }

void EventSystem::Reset() {
  if (Button* b = Held().alive()) b->pressed_ = false;
  Held() = nullptr;
  if (ScrollRect* scroll = CurrentDrag().scroll.alive()) scroll->dragging_ = false;
  CurrentDrag() = Drag{};
  LastPress() = PressSeen{};
}

}  // namespace engine
