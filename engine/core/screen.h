#pragma once

namespace engine {

/// The size of the window (or of the virtual screen when headless) in pixels, and whether the
/// device should keep it on.
class Screen {
 public:
  static int width();
  static int height();
  /// Set by the platform shell when the window opens or is resized.
  static void SetSize(int width, int height);
  /// Whether the screen should stay on without a touch (false at start): the game asks for it
  /// while it needs no touch to be watched; the platform shell holds the device's screen awake
  /// where it can (the browser's wake lock) and lets it dim again when this is false.
  static bool keepAwake();
  static void SetKeepAwake(bool on);
};

}  // namespace engine
