#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_event.h"

namespace engine {

/// Applies the input of each frame at its start. It can write the input of a run to a recording
/// ("FRAME EVENT" lines, see InputEvent::ToText), or play a recording back instead of the device:
/// with the virtual clock and a fixed seed, a replayed run is the same run. A run with the
/// developer shortcuts on says so in its recording ("developer-shortcuts on"), and its replay
/// turns them on.
class InputSystem : public EngineSystem {
 public:
  InputSystem() = default;
  ~InputSystem() override;
  /// Starts writing the input to `path`; false when it cannot be written.
  bool Record(const std::string& path);
  /// Plays `path` back; device events are ignored from then on. False with `error` set for a
  /// file that cannot be read or has a bad line (naming the line).
  bool Replay(const std::string& path, std::string& error);

  void ApplyInput() override;
  void WriteReport(Report& report) const override;

 private:
  std::FILE* record_ = nullptr;
  bool replaying_ = false;
  std::map<long, std::vector<InputEvent>> script_;
  long eventsApplied_ = 0;
};

}  // namespace engine
