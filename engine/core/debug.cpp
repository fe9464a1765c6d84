#include "engine/core/debug.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/quoted.h"
#include "engine/core/run_state.h"

namespace engine {
namespace {
struct LogState {
  bool quiet = false;
  bool verbose = false;
  std::FILE* file = nullptr;
  std::string filePath;
  bool fileFailed = false;
  std::vector<std::string> captured;
  ~LogState() {
    if (file) std::fclose(file);
  }
};
LogState& State() { return RunState<LogState>(); }

enum class Level { Info, Warning, Error };

// The lines kept in memory for tests and reports; the log file holds every line. A long session
// (or a fuzzer feeding a reader that warns) would otherwise grow without end.
constexpr size_t kCapturedLines = 10000;

void Write(const std::string& text, Level level) {
  // Whatever a message quotes from a file, it stays one readable line.
  const std::string line = PrintableLine(text);
  LogState& s = State();
  const bool shown = level == Level::Error || (!s.quiet && (level == Level::Warning || s.verbose));
  if (shown) std::fprintf(stderr, "%s\n", line.c_str());
  if (s.file && !s.fileFailed &&
      (std::fprintf(s.file, "%s\n", line.c_str()) < 0 || std::fflush(s.file) != 0)) {
    // Said once, even when the log is quiet: a log that silently stops is no log.
    s.fileFailed = true;
    std::fprintf(stderr, "overheat: cannot write the log to %s (%s); it goes on without it\n",
                 s.filePath.c_str(), std::strerror(errno));
  }
  if (s.captured.size() >= kCapturedLines)
    s.captured.erase(s.captured.begin(), s.captured.begin() + kCapturedLines / 2);
  s.captured.push_back(line);
}
}  // namespace

void Debug::Log(const std::string& line) { Write(line, Level::Info); }
void Debug::LogWarning(const std::string& line) { Write(line, Level::Warning); }
void Debug::LogError(const std::string& line) { Write(line, Level::Error); }
void Debug::Warn(const std::string& module, const std::string& line) {
  LogWarning(module + ": " + line);
}
void Debug::SetQuiet(bool quiet) { State().quiet = quiet; }
void Debug::SetVerbose(bool verbose) { State().verbose = verbose; }

bool Debug::OpenFile(const std::string& path) {
  CloseFile();
  LogState& s = State();
  s.file = std::fopen(path.c_str(), "w");
  s.filePath = path;
  s.fileFailed = false;
  return s.file != nullptr;
}

void Debug::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

const std::vector<std::string>& Debug::Captured() { return State().captured; }
void Debug::ClearCaptured() { State().captured.clear(); }
int Debug::CountCaptured(const std::string& line) {
  const auto& c = State().captured;
  return static_cast<int>(std::count(c.begin(), c.end(), line));
}

}  // namespace engine
