/*
 * Turns a list of textual events into input queued frame by frame. Awake parses the list into a
 * script sorted by frame, and Update walks that script with a cursor that only moves forward.
 */
#include "engine/platform/scripted_input.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace engine {

void ScriptedInput::Entry::Describe(RecordBuilder<Entry>& r) {
  r.Field("frame", &Entry::frame).Field("event", &Entry::event);
}

void ScriptedInput::Describe(TypeBuilder<ScriptedInput>& t) {
  t.Field("events", &ScriptedInput::events_);
}

void ScriptedInput::Awake() {
  script_.clear();
  for (size_t i = 0; i < events_.size(); ++i) {
    InputEvent e;
    if (!InputEvent::FromText(events_[i].event, e)) {
      Debug::Warn("platform", "ScriptedInput on \"" + gameObject()->name() + "\": event " +
                                  std::to_string(i) + " is not an input event: \"" +
                                  events_[i].event + "\"; it is left out");
      continue;
    }
    script_.push_back({events_[i].frame, e});
  }
  // Update stops at the first later frame, so the order must ascend; a stable sort keeps the
  // listed order within one frame.
  std::stable_sort(script_.begin(), script_.end(),
                   [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
}

// Events queued now are applied at the start of the next frame.
void ScriptedInput::Update() {
  const long nextFrame = Time::frameCount() + 1;
  // At frame count 4, entries up to frame 5 go out, overdue ones included.
  while (next_ < script_.size() && script_[next_].frame <= nextFrame)
    Input::Queue(script_[next_++].event);
}

}  // namespace engine
