#pragma once

namespace engine {

/// The size of the window (or of the virtual screen when headless) in pixels.
class Screen {
 public:
  static int width();
  static int height();
  /// Set by the platform shell when the window opens or is resized.
  static void SetSize(int width, int height);
};

}  // namespace engine
