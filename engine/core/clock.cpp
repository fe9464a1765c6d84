#include "engine/core/clock.h"

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void VirtualClock::BeginFrame() {
  // The first frame starts at zero, every later one a frame's time after the previous.
  if (first_) {
    first_ = false;
    return;
  }
  now_ += frameSeconds_;
}

}  // namespace engine
