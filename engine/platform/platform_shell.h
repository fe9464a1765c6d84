#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_surface.h"

namespace engine {

/// What the program asks of a window.
struct WindowOptions {
  std::string title = "Overheat";
  int width = 540;  // pixels; portrait by default
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  /// The widest shape the game is laid out for (width over height, 3:4): a wider window shows
  /// the game centred at this shape with black bars beside it. 0 uses the whole window.
  float maxAspect = 0.75f;
  /// An OpenGL ES 3.0 context, as phones and browsers give, instead of OpenGL 3.3 core.
  bool gles = false;
};

/// The program's link to the device: the window and its GL context (none when headless), and
/// the device's events, read at the start of each frame: pointer, touch and keys go to Input;
/// minimise / restore and the system's background / foreground events become
/// Engine::ApplicationPause(true / false); closing the window asks the engine to quit (the
/// program then ends its last frame and calls the application-quit moment).
class PlatformShell : public EngineSystem {
 public:
  /// The window to draw into, or null when headless.
  virtual RenderSurface* surface() = 0;
  /// "sdl", "web" or "headless".
  virtual const char* backendName() const = 0;
};

/// No window and no device: the screen is `width` x `height` pixels and no events come.
std::unique_ptr<PlatformShell> CreateHeadlessShell(int width, int height);
/// An SDL2 window with an OpenGL 3.3 core (or ES 3.0) context, made current on this thread;
/// Screen gets the size of the game's part of it (see maxAspect), and pointer and touch positions
/// are measured from that part's top left corner. Null with `error` (one line, saying how to get a
/// display) when none can be opened.
std::unique_ptr<PlatformShell> CreateSdlShell(const WindowOptions& options, std::string& error);
/// The page's canvas with a WebGL2 context (browser builds): touch, mouse and keys feed Input, a
/// hidden page pauses the game and runs its quit moments' saving work. Null with `error` when the
/// browser gives no WebGL2.
std::unique_ptr<PlatformShell> CreateWebShell(std::string& error);
/// The device's own shell: the SDL2 window on a desktop, the page's canvas in a browser.
std::unique_ptr<PlatformShell> CreateDeviceShell(const WindowOptions& options, std::string& error);

}  // namespace engine
