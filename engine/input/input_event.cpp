/*
 * Converts input events to single lines of text and back. Two tables pair keys and event types
 * with their names and serve both directions, so writing and reading cannot drift apart in
 * spelling. ToText writes the type name followed by just the values that type uses; FromText reads
 * them in the same order and refuses lines with missing, out-of-range or surplus values.
 */
#include "engine/input/input_event.h"

#include <cstdio>
#include <sstream>

namespace engine {
namespace {
struct KeyEntry {
  Key key;
  const char* name;
};
constexpr KeyEntry kKeys[] = {{Key::L, "L"},         {Key::Escape, "Escape"}, {Key::Space, "Space"},
                              {Key::Enter, "Enter"}, {Key::Left, "Left"},     {Key::Right, "Right"},
                              {Key::Up, "Up"},       {Key::Down, "Down"}};
struct TypeEntry {
  InputEvent::Type type;
  const char* name;
};
// A type without an entry here would be written with no name and could not be read back.
constexpr TypeEntry kTypes[] = {{InputEvent::Type::PointerDown, "pointer-down"},
                                {InputEvent::Type::PointerUp, "pointer-up"},
                                {InputEvent::Type::PointerMove, "pointer-move"},
                                {InputEvent::Type::KeyDown, "key-down"},
                                {InputEvent::Type::KeyUp, "key-up"},
                                {InputEvent::Type::TouchDown, "touch-down"},
                                {InputEvent::Type::TouchMove, "touch-move"},
                                {InputEvent::Type::TouchUp, "touch-up"},
                                {InputEvent::Type::TouchScreen, "touch-screen"}};

// Nine significant digits are enough to bring any finite float back to exactly the same value, so
// a replayed position equals the recorded one.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}
}  // namespace

const char* KeyName(Key key) {
  for (const KeyEntry& e : kKeys)
    if (e.key == key) return e.name;
  return "None";
}

// None has no table entry, so it can stand for "not found"; FromText relies on this to refuse
// unknown keys.
Key KeyFromName(const std::string& name) {
  for (const KeyEntry& e : kKeys)
    if (name == e.name) return e.key;
  return Key::None;
}

std::string InputEvent::ToText() const {
  std::string out;
  for (const TypeEntry& e : kTypes)
    if (e.type == type) out = e.name;
  switch (type) {
    case Type::KeyDown:
    case Type::KeyUp:
      return out + " " + KeyName(key);
    case Type::PointerDown:
    case Type::PointerUp:
      return out + " " + std::to_string(button) + " " + Number(position.x) + " " +
             Number(position.y);
    case Type::PointerMove:
      return out + " " + Number(position.x) + " " + Number(position.y);
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
      return out + " " + std::to_string(fingerId) + " " + Number(position.x) + " " +
             Number(position.y);
    case Type::TouchScreen:
      return out + (touchScreen ? " 1" : " 0");
  }
  return out;
}

// On false, `out` may already be changed: it is reset once the type name matches and then filled
// value by value. Callers should use it only after true.
bool InputEvent::FromText(const std::string& text, InputEvent& out) {
  std::istringstream in(text);
  std::string name;
  if (!(in >> name)) return false;
  bool found = false;
  for (const TypeEntry& e : kTypes)
    if (name == e.name) {
      // Starting from defaults clears whatever the caller's event held, so fields this type does
      // not carry have known values.
      out = InputEvent{};
      out.type = e.type;
      found = true;
    }
  if (!found) return false;
  switch (out.type) {
    case Type::KeyDown:
    case Type::KeyUp: {
      std::string key;
      if (!(in >> key)) return false;
      out.key = KeyFromName(key);
      if (out.key == Key::None) return false;
      break;
    }
    case Type::PointerDown:
    case Type::PointerUp:
      if (!(in >> out.button >> out.position.x >> out.position.y)) return false;
      // Matches the three button slots of the input state, 0 to 2.
      if (out.button < 0 || out.button > 2) return false;
      break;
    case Type::PointerMove:
      if (!(in >> out.position.x >> out.position.y)) return false;
      break;
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
      if (!(in >> out.fingerId >> out.position.x >> out.position.y)) return false;
      break;
    case Type::TouchScreen: {
      int present = 0;
      if (!(in >> present) || (present != 0 && present != 1)) return false;
      out.touchScreen = present == 1;
      break;
    }
  }
  std::string extra;
  // Anything left besides white space makes the line invalid: "key-down L" passes, "key-down L 1"
  // does not.
  return !(in >> extra);
}

// Compares fields the type does not use as well. A KeyDown event with button 1 differs from its
// own text read back, where button is 0.
bool InputEvent::operator==(const InputEvent& o) const {
  return type == o.type && button == o.button && position == o.position && fingerId == o.fingerId &&
         key == o.key && touchScreen == o.touchScreen;
}

}  // namespace engine
