// The desktop shell over SDL2: one window with an OpenGL 3.3 core (or ES 3.0) context, and the
// device's events turned into the engine's input and lifecycle moments.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/platform_shell.h"
#include "engine/platform/sdl/sdl_library.h"

namespace engine {
namespace {

Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_l:
      return Key::L;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::None;
  }
}

int ButtonOf(Uint8 sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return 0;
  if (sdlButton == SDL_BUTTON_RIGHT) return 1;
  return -1;
}

class SdlShell final : public PlatformShell, public RenderSurface {
 public:
  ~SdlShell() override {
    if (RenderSurface::current() == this) RenderSurface::SetCurrent(nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const WindowOptions& o, std::string& error) {
    std::string why;
    if (!LoadSdl(why)) {
      error = "no window can be opened without SDL2 (" + why + "); run with --headless";
      return false;
    }
    // Touches are read as touches; SDL should not also report them as mouse presses (nor the
    // mouse as touches).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!StartVideo(why)) {
      error = "no display can be opened (" + why +
              "); run with --headless, or give the game a virtual display: xvfb-run -a "
              "build/overheat ...";
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) {
      error =
          std::string("no window can be opened (") + SDL_GetError() +
          "); run with --headless, or give it a virtual display: xvfb-run -a build/overheat ...";
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
      error = std::string("no ") + (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") +
              " context can be made (" + SDL_GetError() +
              "); under xvfb-run Mesa's software renderer provides one";
      return false;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    maxAspect_ = o.maxAspect;
    UpdateScreenSize();
    RenderSurface::SetCurrent(this);
    return true;
  }

  // A display the player can see: X11 or Wayland where their sessions are announced, else the
  // console's DRM. SDL would otherwise fall back to drawing off screen, which would look like a
  // game running in a window that never appears. SDL_VIDEODRIVER still picks any driver.
  bool StartVideo(std::string& why) {
    std::vector<const char*> drivers;
    if (SDL_getenv("SDL_VIDEODRIVER")) {
      drivers.push_back(nullptr);
    } else {
      if (SDL_getenv("DISPLAY")) drivers.push_back("x11");
      if (SDL_getenv("WAYLAND_DISPLAY")) drivers.push_back("wayland");
      drivers.push_back("KMSDRM");
    }
    for (const char* driver : drivers) {
      if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      // A busy X server turns connections away for a moment (EAGAIN); a few tries get through.
      const int tries = driver && std::string(driver) == "x11" ? 10 : 1;
      for (int i = 0; i < tries; ++i) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return videoStarted_ = true;
        if (i + 1 < tries) SDL_Delay(20);
      }
      why += std::string(why.empty() ? "" : "; ") + (driver ? driver : "SDL_VIDEODRIVER") + ": " +
             SDL_GetError();
    }
    return false;
  }

  RenderSurface* surface() override { return this; }
  const char* backendName() const override { return "sdl"; }

  int drawableWidth() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
  }
  int drawableHeight() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
  }
  ViewportRect viewport() const override {
    return FitToAspect(drawableWidth(), drawableHeight(), maxAspect_);
  }
  void Present() override { SDL_GL_SwapWindow(window_); }

  void ReadDeviceEvents() override {
    // A touch screen is told with the first frame's input, so that a recording carries it.
    if (!toldTouchScreen_) {
      toldTouchScreen_ = true;
      if (SDL_GetNumTouchDevices() > 0) Input::Queue(InputEvent::TouchScreen(true));
    }
    // SDL keeps the screen on by itself; the game says when it need not.
    if (toldKeepAwake_ != Screen::keepAwake()) {
      toldKeepAwake_ = Screen::keepAwake();
      if (*toldKeepAwake_)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // A minimised window is an app in the background: wait for it to come back instead of
    // drawing frames nobody sees.
    while (minimised_ && !Engine::Get().quitRequested() && SDL_WaitEvent(&e)) Handle(e);
  }

  void WriteReport(Report& report) const override {
    report.Set("platform", "backend", std::string("sdl"));
    report.Set("platform", "pauses", static_cast<long long>(pauses_));
  }

 private:
  void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    windowW_ = w;
    windowH_ = h;
    game_ = FitToAspect(w, h, maxAspect_);
    Screen::SetSize(game_.width, game_.height);
  }

  // A window point in the game's own pixels (from the top left corner of its part).
  Vec2 ToGame(float x, float y) const {
    return {x - static_cast<float>(game_.x), y - static_cast<float>(game_.y)};
  }

  // The application is paused while its window is minimised or the system has sent it to the
  // background, and resumes only when neither holds.
  void UpdatePause() {
    const bool paused = minimised_ || background_;
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) ++pauses_;
    Engine::Get().ApplicationPause(paused);
  }

  // Fingers get small ids, the lowest free one at each touch, as phones number them.
  int FingerId(SDL_FingerID finger, bool down) {
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == finger) return static_cast<int>(i);
    if (!down) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == kNoFinger) {
        fingers_[i] = finger;
        return static_cast<int>(i);
      }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size() - 1);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        Engine::Get().RequestQuit(0);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        background_ = true;
        UpdatePause();
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        UpdatePause();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            UpdatePause();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            UpdatePause();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            Engine::Get().RequestQuit(0);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = ButtonOf(e.button.button);
        if (button < 0 || e.button.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 p = ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Input::Queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p, button)
                                                   : InputEvent::PointerUp(p, button));
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          Input::Queue(InputEvent::PointerMove(
              ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Vec2 p = ToGame(e.tfinger.x * static_cast<float>(windowW_),
                              e.tfinger.y * static_cast<float>(windowH_));
        const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          Input::Queue(InputEvent::TouchDown(id, p));
        } else if (e.type == SDL_FINGERMOTION) {
          Input::Queue(InputEvent::TouchMove(id, p));
        } else {
          Input::Queue(InputEvent::TouchUp(id, p));
          fingers_[static_cast<size_t>(id)] = kNoFinger;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key key = KeyOf(e.key.keysym.sym);
        if (key == Key::None || e.key.repeat) break;
        Input::Queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        break;
      }
      default:
        break;
    }
  }

  static constexpr SDL_FingerID kNoFinger = -1;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  float maxAspect_ = 0.0f;
  int windowW_ = 0;
  int windowH_ = 0;
  ViewportRect game_;
  bool paused_ = false;
  bool minimised_ = false;
  bool background_ = false;
  bool toldTouchScreen_ = false;
  std::optional<bool> toldKeepAwake_;
  long pauses_ = 0;
  std::vector<SDL_FingerID> fingers_;
};
}  // namespace

std::unique_ptr<PlatformShell> CreateSdlShell(const WindowOptions& options, std::string& error) {
  auto shell = std::make_unique<SdlShell>();
  if (!shell->Open(options, error)) return nullptr;
  return shell;
}

std::unique_ptr<PlatformShell> CreateDeviceShell(const WindowOptions& options, std::string& error) {
  return CreateSdlShell(options, error);
}

}  // namespace engine
