#pragma once

namespace engine {

/// The time a pacer reads and waits on: the real one in the program, a fake one in tests.
class PacerClock {
 public:
  virtual ~PacerClock() = default;
  /// Seconds since some fixed moment.
  virtual double Now() = 0;
  /// Waits about this many seconds.
  virtual void Sleep(double seconds) = 0;
};

/// The steady clock, and sleeping the thread.
PacerClock& RealPacerClock();

/// Keeps a loop to a number of frames per second when nothing else does (a display that does
/// not honour vertical sync): each frame waits until its deadline. Deadlines follow one another
/// at the period, so that sleeping a little too long in one frame is made up in the next; a loop
/// that falls behind by more than a frame starts afresh instead of rushing to catch up.
class FramePacer {
 public:
  /// `framesPerSecond` 0 never waits.
  explicit FramePacer(int framesPerSecond);
  /// Called once at the end of each frame; waits on `clock` until the next frame is due.
  void EndFrame(PacerClock& clock);
  /// Seconds per frame (0 when it never waits).
  double period() const { return period_; }

 private:
  double period_ = 0.0;
  double deadline_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
