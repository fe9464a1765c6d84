#pragma once
#include <string>
#include <vector>

namespace engine {

/// The debug log: one line per entry, to stderr (unless quiet), to a log file when one is open,
/// and to an in-memory list that tests read.
class Debug {
 public:
  static void Log(const std::string& line);
  /// A log line with a module prefix, e.g. Warn("storage", "...") -> "storage: ...".
  static void Warn(const std::string& module, const std::string& line);

  static void SetQuiet(bool quiet);
  /// Opens (truncates) a log file; false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  /// Every line logged since the last ClearCaptured.
  static const std::vector<std::string>& Captured();
  static void ClearCaptured();
  /// How many captured lines equal `line`.
  static int CountCaptured(const std::string& line);
};

}  // namespace engine
