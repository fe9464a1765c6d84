// The browser's shell: a WebGL2 context on the page's canvas, sized to the canvas's place in the
// page times the screen's pixel ratio, and the page's events turned into the engine's input and
// lifecycle moments. A hidden page is a phone app sent to the background: the game pauses and
// does its quit moments' saving work at once, since the tab may be closed without another word.
// The page is told what it shows around the game: whether the screen should stay awake, and the
// sky's colours for the backdrop beside the game's column.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/platform_shell.h"
#include "engine/platform/web/web_paint.h"
#include "engine/render/camera.h"
#include "engine/render/sky_gradient.h"

namespace engine {
namespace {
constexpr const char* kCanvas = "#canvas";
// False for a frame that the browser will not paint (see SetWebFramePainted).
bool framePainted = true;

Key KeyOf(const EmscriptenKeyboardEvent& e) {
  const std::string key = e.key;
  if (key == "l" || key == "L") return Key::L;
  if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return Key::Escape;
  if (key == " ") return Key::Space;
  if (key == "Enter") return Key::Enter;
  if (key == "ArrowLeft") return Key::Left;
  if (key == "ArrowRight") return Key::Right;
  if (key == "ArrowUp") return Key::Up;
  if (key == "ArrowDown") return Key::Down;
  return Key::None;
}

int ButtonOf(unsigned short domButton) {
  if (domButton == 0) return 0;
  if (domButton == 2) return 1;
  return -1;
}

// clang-format off
EM_JS(int, overheat_has_touch_screen, (), {
  return ('ontouchstart' in window) || (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
});
EM_JS(void, overheat_sync_saves, (), {
  if (Module.overheatSyncSaves) Module.overheatSyncSaves();
});
EM_JS(void, overheat_tell_page, (const char* what), {
  if (Module.overheatEvent) Module.overheatEvent(UTF8ToString(what));
});
EM_JS(void, overheat_keep_awake, (int on), {
  if (Module.overheatKeepAwake) Module.overheatKeepAwake(on !== 0);
});
EM_JS(void, overheat_set_backdrop, (const char* top, const char* bottom), {
  if (Module.overheatSetBackdrop) Module.overheatSetBackdrop(UTF8ToString(top), UTF8ToString(bottom));
});
// Another tab of the game took over: this one no longer answers the page's moments.
EM_JS(int, overheat_page_stopped, (), {
  return Module.overheatStopped ? 1 : 0;
});
// clang-format on

class WebShell final : public PlatformShell, public RenderSurface {
 public:
  ~WebShell() override {
    const char* target = kCanvas;
    emscripten_set_touchstart_callback(target, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, true, nullptr);
    emscripten_set_touchend_callback(target, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    emscripten_set_webglcontextlost_callback(target, nullptr, true, nullptr);
    emscripten_set_webglcontextrestored_callback(target, nullptr, true, nullptr);
    if (RenderSurface::current() == this) RenderSurface::SetCurrent(nullptr);
    if (context_) emscripten_webgl_destroy_context(context_);
  }

  bool Open(std::string& error) {
    if (!MakeContext()) {
      error = "this browser gives the page no WebGL2 context";
      return false;
    }
    UpdateSize();
    const char* target = kCanvas;
    emscripten_set_touchstart_callback(target, this, true, &WebShell::OnTouch);
    emscripten_set_touchmove_callback(target, this, true, &WebShell::OnTouch);
    emscripten_set_touchend_callback(target, this, true, &WebShell::OnTouch);
    emscripten_set_touchcancel_callback(target, this, true, &WebShell::OnTouch);
    emscripten_set_mousedown_callback(target, this, true, &WebShell::OnMouse);
    emscripten_set_mouseup_callback(target, this, true, &WebShell::OnMouse);
    emscripten_set_mousemove_callback(target, this, true, &WebShell::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebShell::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebShell::OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebShell::OnResize);
    emscripten_set_visibilitychange_callback(this, true, &WebShell::OnVisibility);
    emscripten_set_webglcontextlost_callback(target, this, true, &WebShell::OnContextLost);
    emscripten_set_webglcontextrestored_callback(target, this, true, &WebShell::OnContextRestored);
    RenderSurface::SetCurrent(this);
    return true;
  }

  RenderSurface* surface() override { return this; }
  const char* backendName() const override { return "web"; }

  int drawableWidth() const override { return drawableWidth_; }
  int drawableHeight() const override { return drawableHeight_; }
  // The browser shows what was drawn when the animation frame returns.
  void Present() override {}
  bool canDraw() const override { return framePainted && context_ != 0 && !contextLost_; }
  int contextGeneration() const override { return contextGeneration_; }

  void ReadDeviceEvents() override {
    // A touch screen is told with the first frame's input, so that a recording carries it.
    if (!toldTouchScreen_) {
      toldTouchScreen_ = true;
      if (overheat_has_touch_screen()) Input::Queue(InputEvent::TouchScreen(true));
    }
    // The page's size can change without a resize event (the canvas's own layout), but not
    // between the frames of one animation frame: the page is asked for its layout (which costs a
    // few microseconds) with the painted one only.
    if (framePainted) UpdateSize();
    if (Screen::keepAwake() != toldKeepAwake_) {
      toldKeepAwake_ = Screen::keepAwake();
      overheat_keep_awake(toldKeepAwake_ ? 1 : 0);
    }
    TellBackdrop();
  }

  void WriteReport(Report& report) const override {
    report.Set("platform", "backend", std::string("web"));
    report.Set("platform", "pauses", static_cast<long long>(pauses_));
    report.Set("platform", "contexts_lost", static_cast<long long>(contextsLost_));
  }

 private:
  // The page asks for the same context to see whether the browser has WebGL 2 (web_start.js's
  // kContextAttributes): the browser then hands that one over instead of making another.
  bool MakeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = true;
    // The frame stays readable after drawing, for screenshots and tests.
    attributes.preserveDrawingBuffer = true;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    return context_ > 0 &&
           emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
  }

  // Screen is the canvas's size in the page's pixels (where pointers land); the drawable is
  // that times the pixel ratio, so that a phone's screen is drawn at its own resolution.
  void UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight)));
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (pixelsWide != drawableWidth_ || pixelsHigh != drawableHeight_) {
      emscripten_set_canvas_element_size(kCanvas, pixelsWide, pixelsHigh);
      drawableWidth_ = pixelsWide;
      drawableHeight_ = pixelsHigh;
    }
    if (width != Screen::width() || height != Screen::height()) Screen::SetSize(width, height);
  }

  // The sky of the camera that draws, top and bottom, as CSS colours; told when they change.
  void TellBackdrop() {
    const Camera* camera = Camera::main();
    const SkyGradient* sky = camera ? camera->GetComponent<SkyGradient>() : nullptr;
    if (!sky || !sky->enabled() || sky->colors().empty()) return;
    const std::string top = CssColor(sky->Evaluate(0.0f));
    const std::string bottom = CssColor(sky->Evaluate(1.0f));
    if (top == toldSkyTop_ && bottom == toldSkyBottom_) return;
    toldSkyTop_ = top;
    toldSkyBottom_ = bottom;
    overheat_set_backdrop(top.c_str(), bottom.c_str());
  }

  static std::string CssColor(const Color& c) {
    const auto channel = [](float v) { return std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    char text[32];
    std::snprintf(text, sizeof text, "rgb(%ld, %ld, %ld)", channel(c.r), channel(c.g),
                  channel(c.b));
    return text;
  }

  // Fingers get small ids, the lowest free one at each touch, as phones number them.
  int FingerId(long identifier, bool down) {
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == identifier) return static_cast<int>(i);
    if (!down) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == kNoFinger) {
        fingers_[i] = identifier;
        return static_cast<int>(i);
      }
    fingers_.push_back(identifier);
    return static_cast<int>(fingers_.size() - 1);
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    WebShell& shell = *static_cast<WebShell*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const Vec2 p{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
      const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
      const int id = shell.FingerId(t.identifier, down);
      if (id < 0) continue;
      if (down) {
        Input::Queue(InputEvent::TouchDown(id, p));
      } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        Input::Queue(InputEvent::TouchMove(id, p));
      } else {
        Input::Queue(InputEvent::TouchUp(id, p));
        shell.fingers_[static_cast<size_t>(id)] = kNoFinger;
      }
    }
    // Handled: the page neither scrolls nor zooms, nor makes mouse presses of the touches.
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    const Vec2 p{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      Input::Queue(InputEvent::PointerMove(p));
      return EM_FALSE;
    }
    const int button = ButtonOf(e->button);
    if (button < 0) return EM_FALSE;
    Input::Queue(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::PointerDown(p, button)
                                                    : InputEvent::PointerUp(p, button));
    return EM_TRUE;
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const Key key = KeyOf(*e);
    if (key == Key::None) return EM_FALSE;
    if (!e->repeat)
      Input::Queue(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::KeyDown(key)
                                                    : InputEvent::KeyUp(key));
    return EM_TRUE;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebShell*>(self)->UpdateSize();
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    WebShell& shell = *static_cast<WebShell*>(self);
    const bool hidden = e->hidden != 0;
    if (hidden == shell.paused_ || overheat_page_stopped()) return EM_FALSE;
    Engine* current = Engine::Current();
    if (!current) return EM_FALSE;
    shell.paused_ = hidden;
    Engine& engine = *current;
    if (hidden) {
      ++shell.pauses_;
      engine.ApplicationPause(true);
      // The tab may be closed while hidden with no further event: save as a quit would.
      engine.ApplicationQuit();
      overheat_sync_saves();
      overheat_tell_page("paused");
    } else {
      engine.ApplicationPause(false);
      overheat_tell_page("resumed");
    }
    return EM_FALSE;
  }

  static EM_BOOL OnContextLost(int, const void*, void* self) {
    WebShell& shell = *static_cast<WebShell*>(self);
    shell.contextLost_ = true;
    ++shell.contextsLost_;
    Debug::Log("platform: the WebGL context was lost; drawing waits for it to come back");
    overheat_tell_page("context-lost");
    return EM_TRUE;  // asks the browser to restore it
  }

  static EM_BOOL OnContextRestored(int, const void*, void* self) {
    WebShell& shell = *static_cast<WebShell*>(self);
    // The old context's objects are gone: a new context, and the renderer rebuilds on it.
    if (shell.context_) emscripten_webgl_destroy_context(shell.context_);
    shell.context_ = 0;
    if (!shell.MakeContext()) {
      Debug::Warn("platform", "the WebGL context came back but cannot be used");
      return EM_FALSE;
    }
    shell.contextLost_ = false;
    ++shell.contextGeneration_;
    shell.drawableWidth_ = shell.drawableHeight_ = 0;
    shell.UpdateSize();
    Debug::Log("platform: the WebGL context is back");
    overheat_tell_page("context-restored");
    return EM_FALSE;
  }

  static constexpr long kNoFinger = -1;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool contextLost_ = false;
  int contextGeneration_ = 0;
  long contextsLost_ = 0;
  bool paused_ = false;
  bool toldTouchScreen_ = false;
  bool toldKeepAwake_ = false;
  std::string toldSkyTop_;
  std::string toldSkyBottom_;
  long pauses_ = 0;
  std::vector<long> fingers_;
};
}  // namespace

void SetWebFramePainted(bool painted) { framePainted = painted; }

std::unique_ptr<PlatformShell> CreateWebShell(std::string& error) {
  auto shell = std::make_unique<WebShell>();
  if (!shell->Open(error)) return nullptr;
  return shell;
}

std::unique_ptr<PlatformShell> CreateDeviceShell(const WindowOptions&, std::string& error) {
  return CreateWebShell(error);
}

}  // namespace engine
