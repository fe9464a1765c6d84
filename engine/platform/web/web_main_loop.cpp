// The browser runs the frames: one at each animation frame the page is given (none while it is
// hidden). main returns as soon as the loop is set; the run ends in a later animation frame.
#include <emscripten.h>

#include <cstdio>

#include "engine/platform/main_loop.h"

namespace engine {
namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

// clang-format off
EM_JS(void, overheat_tell_frame, (), {
  if (++Module.overheatFrames === 1) Module.overheatFirstFrameAt = performance.now();
});
EM_JS(void, overheat_tell_exit, (int status), {
  if (Module.overheatExited) Module.overheatExited(status);
});
// clang-format on

void RunFrame(void* arg) {
  Loop* loop = static_cast<Loop*>(arg);
  if (loop->frame()) {
    overheat_tell_frame();
    return;
  }
  emscripten_cancel_main_loop();
  const int status = loop->finish();
  delete loop;
  std::fflush(stdout);
  std::fflush(stderr);
  overheat_tell_exit(status);
}
}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish,
                int /*framesPerSecond: the browser paces its animation frames*/) {
  auto* loop = new Loop{std::move(frame), std::move(finish)};
  // 0: at the browser's own frame rate, through requestAnimationFrame.
  emscripten_set_main_loop_arg(&RunFrame, loop, 0, false);
  return 0;
}

}  // namespace engine
