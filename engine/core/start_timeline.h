#pragma once
#include <string>

namespace engine {

/// Where the program's start-up goes: the phases from main to the end of the first frame, each
/// marked on the steady clock as it ends, read as one line: "startup: types registered 0.4 ms,
/// store opened 1.2 ms, ... first frame 3.0 ms (24.1 ms from main)", each figure the time since
/// the mark before. It is not logged: a run's log is the same on every replay of its input,
/// which times are not. A process has one start-up; marks after its first frame are ignored.
class StartTimeline {
 public:
  /// Starts the count (main's first line); later marks measure from here.
  static void Begin();
  /// The phase `name` has just ended.
  static void Mark(const std::string& name);
  /// The first frame has ended; true on the first call after Begin, false after.
  static bool Finish();
  /// The line as it stands (tests; empty before Begin).
  static std::string Line();
};

}  // namespace engine
