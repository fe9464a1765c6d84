#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry_fwd.h"
#include "engine/input/input_event.h"

namespace engine {

/// A stand-in for the player's hands in headless runs, demos and soak tests: it hands "events"
/// to Input as the device would, each at the start of its "frame" (counted from the engine's
/// start, as in input recordings). An event is written as in a recording: "pointer-down 0 270
/// 480", "pointer-up 0 270 480", "key-down L", "touch-down 0 100 200"... A run that replays a
/// recording ignores it, like every other device.
class ScriptedInput : public Component {
 public:
  struct Entry {
    long frame = 1;
    std::string event;
    static void Describe(RecordBuilder<Entry>& r);
  };

  static void Describe(TypeBuilder<ScriptedInput>& t);
  void Awake() override;
  void Update() override;

  /// Events not handed over yet.
  size_t pending() const { return script_.size() - next_; }

 private:
  struct Timed {
    long frame;
    InputEvent event;
  };
  std::vector<Entry> events_;
  std::vector<Timed> script_;
  size_t next_ = 0;
};

}  // namespace engine
