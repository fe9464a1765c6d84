/*
 * Runs the desktop loop, paced by FramePacer; a stop signal only sets a flag, tested before each
 * frame, so the frame under way completes and `finish` still runs.
 */
#include "engine/platform/main_loop.h"

#include <signal.h>

#include "engine/platform/frame_pacer.h"

namespace engine {
namespace {
// A type that a signal handler may write without tearing.
volatile sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) { stopSignalled = 1; }
}  // namespace

void HandleProcessSignals() {
  struct sigaction stop {};
  stop.sa_handler = &OnStopSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGHUP, &stop, nullptr);
  signal(SIGXFSZ, SIG_IGN);
}

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish, int framesPerSecond) {
  FramePacer pacer(framesPerSecond);
  while (!stopSignalled && frame()) pacer.EndFrame(RealPacerClock());
  return finish();
}

}  // namespace engine
