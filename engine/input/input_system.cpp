#include "engine/input/input_system.h"

#include <sstream>

#include "engine/core/file_reader.h"
#include "engine/core/quoted.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {
namespace {
constexpr char kDeveloperShortcutsLine[] = "developer-shortcuts on";
// A recording holds a line per event: an hour of play with every finger busy stays far below.
constexpr size_t kMaxRecordingBytes = 32u << 20;
constexpr size_t kMaxRecordingLineBytes = 256;
}  // namespace

InputSystem::~InputSystem() {
  if (record_) std::fclose(record_);
}

bool InputSystem::Record(const std::string& path) {
  record_ = std::fopen(path.c_str(), "w");
  if (!record_) return false;
  std::fprintf(record_, "# overheat input recording: frame, then the event\n");
  // A run with the developer shortcuts replays with them, or it would not be the same run.
  if (Input::developerShortcuts()) std::fprintf(record_, "%s\n", kDeveloperShortcutsLine);
  // A file that takes no bytes (a full disk) is found now, not after the run.
  if (std::fflush(record_) != 0 || std::ferror(record_)) {
    std::fclose(record_);
    record_ = nullptr;
    return false;
  }
  return true;
}

bool InputSystem::Replay(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadRegularFile(path, "the recording", kMaxRecordingBytes, text, error)) return false;
  int number = 0;
  bool developerShortcuts = false;
  std::map<long, std::vector<InputEvent>> script;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++number;
    if (end - start > kMaxRecordingLineBytes) {
      error = path + ": line " + std::to_string(number) + ": longer than " +
              std::to_string(kMaxRecordingLineBytes) + " bytes, not a recorded event";
      return false;
    }
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line == kDeveloperShortcutsLine) {
      developerShortcuts = true;
      continue;
    }
    std::istringstream ls(line);
    long frame = 0;
    std::string rest;
    InputEvent e;
    if (!(ls >> frame) || frame < 1 || !std::getline(ls, rest) || !InputEvent::FromText(rest, e)) {
      error = path + ": line " + std::to_string(number) + ": not a recorded event: " + Quoted(line);
      return false;
    }
    script[frame].push_back(e);
  }
  script_ = std::move(script);
  replaying_ = true;
  if (developerShortcuts) Input::SetDeveloperShortcuts(true);
  return true;
}

void InputSystem::ApplyInput() {
  const long frame = Time::frameCount();
  if (replaying_) {
    // The recording replaces the device: whatever arrived from it is dropped.
    Input::DiscardQueued();
    auto it = script_.find(frame);
    if (it != script_.end())
      for (const InputEvent& e : it->second) Input::Queue(e);
  }
  Input::ApplyQueued();
  const auto& events = Input::eventsThisFrame();
  eventsApplied_ += static_cast<long>(events.size());
  if (record_) {
    for (const InputEvent& e : events) std::fprintf(record_, "%ld %s\n", frame, e.ToText().c_str());
    std::fflush(record_);
  }
}

void InputSystem::WriteReport(Report& report) const {
  // A replay writes the same report as the run it replays, so whether this run is one stays out.
  report.Set("input", "events", static_cast<long long>(eventsApplied_));
}

}  // namespace engine
