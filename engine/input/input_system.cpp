#include "engine/input/input_system.h"

#include <fstream>
#include <sstream>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {
namespace {
constexpr char kDeveloperShortcutsLine[] = "developer-shortcuts on";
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
  return true;
}

bool InputSystem::Replay(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": the recording cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  bool developerShortcuts = false;
  while (std::getline(in, line)) {
    ++number;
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
      error = path + ": line " + std::to_string(number) + ": not a recorded event: " + line;
      return false;
    }
    script_[frame].push_back(e);
  }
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
