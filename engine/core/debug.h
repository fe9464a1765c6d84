#pragma once
#include <string>
#include <vector>

namespace engine {

/// The debug log: one line per entry, to a log file when one is open and to an in-memory list
/// that tests read. stderr shows the warnings (unless quiet) and every other line only when
/// verbose, so that a normal run's console stays quiet. Each entry is one line: its control
/// characters are escaped and a very long one is cut (engine/core/quoted.h).
class Debug {
 public:
  static void Log(const std::string& line);
  /// A warning or error line, shown on stderr in a normal run.
  static void LogWarning(const std::string& line);
  /// A line on an error that stops the program: on stderr even when the log is quiet.
  static void LogError(const std::string& line);
  /// A warning with a module prefix, e.g. Warn("storage", "...") -> "storage: ...".
  static void Warn(const std::string& module, const std::string& line);

  /// Nothing on stderr.
  static void SetQuiet(bool quiet);
  /// Every line on stderr, not only the warnings.
  static void SetVerbose(bool verbose);
  /// Opens (truncates) a log file; false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  /// The lines logged since the last ClearCaptured: the newest 5,000 to 10,000 of them (the log
  /// file holds every line).
  static const std::vector<std::string>& Captured();
  static void ClearCaptured();
  /// How many captured lines equal `line`.
  static int CountCaptured(const std::string& line);
};

}  // namespace engine
