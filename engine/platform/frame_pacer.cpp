/*
 * Holds a loop to a fixed period by sleeping until a deadline that moves on with each frame.
 */
#include "engine/platform/frame_pacer.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {
class SteadyPacerClock final : public PacerClock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Sleep(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
};
}  // namespace

PacerClock& RealPacerClock() {
  static SteadyPacerClock clock;
  return clock;
}

FramePacer::FramePacer(int framesPerSecond)
    : period_(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0) {}

void FramePacer::EndFrame(PacerClock& clock) {
  if (period_ <= 0.0) return;
  const double now = clock.Now();
  // With a period of 0.02 and a deadline of 1.00, a frame ending at 1.03 restarts with 1.05, while
  // one ending at 1.01 skips the sleep and gets 1.02.
  if (!started_ || now > deadline_ + period_) {
    started_ = true;
    deadline_ = now + period_;
    return;
  }
  if (now < deadline_) clock.Sleep(deadline_ - now);
  deadline_ += period_;
}

}  // namespace engine
