#pragma once
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class Key { None, L, Escape, Space, Enter, Left, Right, Up, Down };

/// The key's name in recordings ("L", "Escape", ...); Key::None for an unknown name.
const char* KeyName(Key key);
Key KeyFromName(const std::string& name);

/// One device event, as the platform shell, a test or a replay delivers it. Positions are in
/// window pixels, origin at the top left, y down. Button 0 is the primary (left) button, 1 the
/// secondary (right) one. TouchScreen says whether the device has a touch screen (the shell
/// tells it in the first frame), so that a replay runs on the same kind of device.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    KeyUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchScreen
  };
  Type type = Type::PointerMove;
  int button = 0;
  Vec2 position{0.0f};
  int fingerId = 0;
  Key key = Key::None;
  bool touchScreen = false;

  static InputEvent PointerDown(Vec2 p, int button = 0) {
    return {Type::PointerDown, button, p, 0, Key::None};
  }
  static InputEvent PointerUp(Vec2 p, int button = 0) {
    return {Type::PointerUp, button, p, 0, Key::None};
  }
  static InputEvent PointerMove(Vec2 p) { return {Type::PointerMove, 0, p, 0, Key::None}; }
  static InputEvent KeyDown(Key k) { return {Type::KeyDown, 0, {}, 0, k}; }
  static InputEvent KeyUp(Key k) { return {Type::KeyUp, 0, {}, 0, k}; }
  static InputEvent TouchDown(int finger, Vec2 p) {
    return {Type::TouchDown, 0, p, finger, Key::None};
  }
  static InputEvent TouchMove(int finger, Vec2 p) {
    return {Type::TouchMove, 0, p, finger, Key::None};
  }
  static InputEvent TouchUp(int finger, Vec2 p) { return {Type::TouchUp, 0, p, finger, Key::None}; }
  static InputEvent TouchScreen(bool present) {
    return {Type::TouchScreen, 0, {}, 0, Key::None, present};
  }

  /// One line of a recording: "pointer-down 0 120.5 300", "key-down L", "touch-up 3 10 20",
  /// "touch-screen 1"...
  std::string ToText() const;
  /// Reads a line written by ToText; false for anything else.
  static bool FromText(const std::string& text, InputEvent& out);
  bool operator==(const InputEvent& o) const;
};

}  // namespace engine
