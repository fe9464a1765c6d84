#pragma once
#include <chrono>

namespace engine {

/// Source of real time for the frame loop. The app uses the steady clock; tests and headless runs
/// use a virtual clock that advances a fixed real time per frame, which makes runs repeatable.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since the clock was made.
  virtual double Now() const = 0;
  /// Called once at the start of each frame.
  virtual void BeginFrame() {}
};

class RealClock final : public Clock {
 public:
  RealClock();
  double Now() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
 public:
  /// `frameSeconds`: the real time that passes each frame.
  explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
  double Now() const override { return now_; }
  void BeginFrame() override;
  /// Moves time on without a frame (tests).
  void Advance(double seconds) { now_ += seconds; }
  void SetFrameSeconds(double s) { frameSeconds_ = s; }
  double FrameSeconds() const { return frameSeconds_; }

 private:
  double frameSeconds_;
  double now_ = 0.0;
  bool first_ = true;
};

}  // namespace engine
