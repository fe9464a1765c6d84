/*
 * Runs frames on the calling thread, pacing each one but the last, then returns finish's status.
 */
#include "engine/platform/main_loop.h"

#include "engine/platform/frame_pacer.h"

namespace engine {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish, int framesPerSecond) {
  FramePacer pacer(framesPerSecond);
  while (frame()) pacer.EndFrame(RealPacerClock());
  return finish();
}

}  // namespace engine
