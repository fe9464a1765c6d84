#pragma once
#include <string>

namespace engine {

/// Where the program's start-up goes: the phases from main to the end of the first frame, each
/// marked on the steady clock as it ends. The first frame's end logs them as one line,
/// "startup: registered types 0.4 ms, opened the store 1.2 ms, ... first frame 3.0 ms (24.1 ms
/// from main)", each figure the time since the mark before. A process has one start-up; marks
/// after the line is logged are ignored.
class StartTimeline {
 public:
  /// Starts the count (main's first line); later marks measure from here.
  static void Begin();
  /// The phase `name` has just ended.
  static void Mark(const std::string& name);
  /// The first frame has ended: logs the line (once).
  static void Finish();
  /// The line as it stands (tests; empty before Begin).
  static std::string Line();
};

}  // namespace engine
