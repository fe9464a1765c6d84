/*
 * Decides for each haptic request whether it would be felt, passes it to the rumble device if one
 * is open, and records the outcome. The methods share one HapticsState, fetched through State().
 * SetEnabled, Initialize and Release only change flags that Play reads later, while OpenDevice and
 * CloseDevice decide whether there is hardware to pass patterns to. Without a device the record is
 * kept just the same.
 */
#include "engine/services/haptics.h"

#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/run_state.h"
#include "engine/services/internal/haptics_backend.h"

namespace engine {
namespace {
struct HapticsState {
  bool enabled = true;
  bool ios = false;
  bool initialized = false;
  int initializeCount = 0;
  int releaseCount = 0;
  std::vector<HapticRequest> requests;
  std::unique_ptr<HapticsBackend> device;
};

HapticsState& State() { return RunState<HapticsState>(); }
}  // namespace

void Haptics::Play(HapticPattern pattern) {
  HapticsState& s = State();
  HapticRequest r;
  Engine* engine = Engine::Current();
  r.time = engine ? engine->realTime() : 0.0;
  r.pattern = pattern;
  // On iOS nothing is felt before the haptics engine is prepared.
  r.felt = s.enabled && (!s.ios || s.initialized);
  // The order of the tests matters: a request that is not felt never reaches the device. With the
  // switch on and no device open, felt is true and onDevice is false.
  r.onDevice = r.felt && s.device && s.device->Play(pattern);
  s.requests.push_back(r);
}

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Haptics::IsEnabled() { return State().enabled; }
bool Haptics::IsIOS() { return State().ios; }
void Haptics::SetIOSForTesting(bool ios) { State().ios = ios; }

void Haptics::Initialize() {
  HapticsState& s = State();
  s.initialized = true;
  ++s.initializeCount;
}

void Haptics::Release() {
  HapticsState& s = State();
  s.initialized = false;
  ++s.releaseCount;
}

bool Haptics::IsInitialized() { return State().initialized; }
int Haptics::InitializeCount() { return State().initializeCount; }
int Haptics::ReleaseCount() { return State().releaseCount; }
// This is the live list, not a copy: a later Play may reallocate it and ClearRequests empties it.
const std::vector<HapticRequest>& Haptics::Requests() { return State().requests; }
void Haptics::ClearRequests() { State().requests.clear(); }

// An open device stays open here; CloseDevice drops it.
void Haptics::Reset() {
  HapticsState& s = State();
  s.enabled = true;
  s.ios = false;
  s.initialized = false;
  s.initializeCount = 0;
  s.releaseCount = 0;
  s.requests.clear();
}

bool Haptics::OpenDevice() {
  HapticsState& s = State();
  // A repeated call keeps the device already held instead of opening a second one.
  if (s.device) return true;
  std::string error;
  s.device = OpenHapticsDevice(error);
  if (!s.device) Debug::Log("services: " + error + "; haptic patterns are only recorded");
  return s.device != nullptr;
}

void Haptics::CloseDevice() { State().device.reset(); }
bool Haptics::HasDevice() { return State().device != nullptr; }

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return "Selection";
    case HapticPattern::Success:
      return "Success";
    case HapticPattern::Warning:
      return "Warning";
    case HapticPattern::Failure:
      return "Failure";
    case HapticPattern::MediumImpact:
      return "MediumImpact";
    case HapticPattern::RigidImpact:
      return "RigidImpact";
  }
  // Reached only by a value outside the enum.
  return "Selection";
}

}  // namespace engine
