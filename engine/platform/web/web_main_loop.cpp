// The browser runs the frames: at each animation frame the page is given (none while it is
// hidden), one frame, or as many as the page asks for (Module.overheatFramesPerPaint, from its
// address's frames-per-paint: a fast-forward for demos and tests on a virtual clock), of which
// only the last draws. main returns as soon as the loop is set; the run ends in a later animation
// frame. The page is told the time the frames before the painted one of each animation frame took
// (Module.overheatUnpainted, a list of {ms, frames}, one for each animation frame): the game's CPU
// time per frame with drawing left out, which a bench compares with the same run natively.
#include <emscripten.h>

#include <cstdio>

#include "engine/platform/main_loop.h"
#include "engine/platform/web/web_paint.h"

namespace engine {
namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
  int framesPerPaint = 1;
};

// clang-format off
EM_JS(void, overheat_tell_frame, (), {
  if (++Module.overheatFrames === 1) Module.overheatFirstFrameAt = performance.now();
});
EM_JS(void, overheat_tell_exit, (int status), {
  if (Module.overheatExited) Module.overheatExited(status);
});
EM_JS(void, overheat_tell_unpainted, (double ms, int frames), {
  (Module.overheatUnpainted = Module.overheatUnpainted || []).push({ms: ms, frames: frames});
});
EM_JS(int, overheat_frames_per_paint, (), {
  return Module.overheatFramesPerPaint || 1;
});
// clang-format on

void RunFrame(void* arg) {
  Loop* loop = static_cast<Loop*>(arg);
  const double start = emscripten_get_now();
  for (int i = 0; i < loop->framesPerPaint; ++i) {
    const bool painted = i + 1 == loop->framesPerPaint;
    if (painted && i > 0) overheat_tell_unpainted(emscripten_get_now() - start, i);
    SetWebFramePainted(painted);
    if (!loop->frame()) {
      SetWebFramePainted(true);
      emscripten_cancel_main_loop();
      const int status = loop->finish();
      delete loop;
      std::fflush(stdout);
      std::fflush(stderr);
      overheat_tell_exit(status);
      return;
    }
    overheat_tell_frame();
  }
}
}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish,
                int /*framesPerSecond: the browser paces its animation frames*/) {
  auto* loop = new Loop{std::move(frame), std::move(finish), overheat_frames_per_paint()};
  // 0: at the browser's own frame rate, through requestAnimationFrame.
  emscripten_set_main_loop_arg(&RunFrame, loop, 0, false);
  return 0;
}

// A page has no process signals: the browser ends it.
void HandleProcessSignals() {}

}  // namespace engine
