/*
 * Keeps the SDK's initialisation state and a queue of completions. Initialize only marks the start
 * and queues the callback; Update, in a later frame, sets the initialised flag and runs the queue.
 * Callers therefore never get their callback from inside Initialize.
 */
#include "engine/services/social_sdk.h"

#include <vector>

#include "engine/core/debug.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {
struct SdkState {
  bool initialized = false;
  bool initializing = false;
  long requestFrame = 0;  // frame of the first pending request
  std::vector<std::function<void()>> pending;
  int activations = 0;
  int initializeCalls = 0;
};

SdkState& State() { return RunState<SdkState>(); }

}  // namespace

bool SocialSdk::IsInitialized() { return State().initialized; }

void SocialSdk::Initialize(std::function<void()> onComplete) {
  SdkState& s = State();
  ++s.initializeCalls;
  // While callbacks wait, the first one's frame stands, so further requests do not postpone them.
  if (s.pending.empty()) s.requestFrame = Time::frameCount();
  if (!s.initialized && !s.initializing) {
    s.initializing = true;
    Debug::Log("social: initialising the SDK");
  }
  if (onComplete) s.pending.push_back(std::move(onComplete));
}

void SocialSdk::ActivateApp() {
  ++State().activations;
  Debug::Log("social: app activated");
}

int SocialSdk::Activations() { return State().activations; }
int SocialSdk::InitializeCalls() { return State().initializeCalls; }

void SocialSdk::Update() {
  SdkState& s = State();
  // A request made in frame 10 completes in frame 11 at the earliest, even if Update still runs in
  // frame 10.
  if (Time::frameCount() <= s.requestFrame) return;
  if (s.initializing) {
    s.initializing = false;
    s.initialized = true;
    Debug::Log("social: SDK initialised");
  }
  // A completion may ask again; that request waits for the next frame.
  std::vector<std::function<void()>> due;
  // Emptying the queue first keeps the loop's vector unchanged when a callback calls Initialize.
  due.swap(s.pending);
  for (auto& done : due) done();
}

void SocialSdk::Reset() { State() = SdkState{}; }

}  // namespace engine
