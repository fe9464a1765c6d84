// Sequences (coroutines) and repeating calls.
#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/internal/engine_records.h"

namespace engine {
namespace {
constexpr int kMaxRepeatsPerFrame = 100;
}  // namespace

// Runs the sequence up to its first wait before returning. Release hands the coroutine frame over,
// so each way out with a valid handle must destroy it or store it in routines_.
CoroutineHandle Engine::StartCoroutine(Component* owner, Coroutine coroutine) {
  Coroutine::Handle h = coroutine.Release();
  if (!h) return {};
  if (!owner || owner->destroying_ || !owner->gameObject_ ||
      !owner->gameObject_->activeInHierarchy_) {
    Debug::Warn("core", "a sequence cannot start on an inactive object");
    h.destroy();
    return {};
  }
  owner->hadSequences_ = true;
  auto r = std::make_unique<Routine>(Routine{nextRoutineId_++, owner, owner, h});
  // Points at the heap record, not at the list entry, so it holds when the sequence starts others
  // and routines_ grows.
  Routine* raw = r.get();
  const CoroutineHandle handle{raw->id};
  routines_.push_back(std::move(r));
  Resume(*raw);
  return handle;
}

bool Engine::Resume(Routine& r) {
  r.running = true;
  r.handle.resume();
  r.running = false;
  // A coroutine frame must not be destroyed while it executes, so a stop from inside sets
  // cancelled and the frame goes here, after control has come back.
  if (r.handle.done() || r.cancelled) {
    r.handle.destroy();
    r.handle = nullptr;
    return false;
  }
  return true;
}

void Engine::ResumeRoutines(bool physicsStep) {
  // Sequences started during the walk have already run up to their first wait, so they join at the
  // next walk.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Routine* r = routines_[i].get();
    if (!r || !r->handle) continue;
    Component* owner = r->ownerAlive.get();
    if (!owner || owner->destroying_ || !owner->gameObject_->activeInHierarchy_) {
      r->handle.destroy();
      r->handle = nullptr;
      continue;
    }
    const Wait& w = r->handle.promise().wait;
    bool ready = false;
    // Physics walks serve only physics waits, and frame walks leave those alone. In a frame walk,
    // a wait whose frame is 7 is considered from frame 8 on.
    if (physicsStep) {
      ready = w.kind == Wait::Kind::NextPhysicsStep;
    } else if (frameCount_ > w.frame) {
      switch (w.kind) {
        case Wait::Kind::NextFrame:
          ready = true;
          break;
        case Wait::Kind::GameSeconds:
          ready = gameTime_ + 1e-9 >= w.until;
          break;
        case Wait::Kind::RealSeconds:
          ready = realTime_ + 1e-9 >= w.until;
          break;
        case Wait::Kind::None:
          ready = true;
          break;
        case Wait::Kind::NextPhysicsStep:
          break;
      }
    }
    if (ready) Resume(*r);
  }
  // Stopping only empties a handle; the records are erased here, so the indices of the walk hold.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::unique_ptr<Routine>& r) { return !r->handle; }),
                  routines_.end());
}

void Engine::StopCoroutine(CoroutineHandle handle) {
  for (auto& r : routines_) {
    if (r->id != handle.id || !r->handle) continue;
    if (r->running) {
      r->cancelled = true;
    } else {
      r->handle.destroy();
      r->handle = nullptr;
    }
  }
}

void Engine::StopCoroutines(const Component* owner) {
  // Most components never run a sequence: freeing a scene of them need not search the list.
  if (owner && !owner->hadSequences_) return;
  for (auto& r : routines_) {
    if (r->owner != owner || !r->handle) continue;
    if (r->running) {
      r->cancelled = true;
    } else {
      r->handle.destroy();
      r->handle = nullptr;
    }
  }
}

bool Engine::IsRunning(CoroutineHandle handle) const {
  for (const auto& r : routines_)
    if (r->id == handle.id) return r->handle && !r->cancelled;
  return false;
}

void Engine::InvokeRepeating(Component* owner, std::function<void()> fn, float delay,
                             float period) {
  ENGINE_CHECK(owner && fn);
  ENGINE_CHECK_FINITE("Component.InvokeRepeating", owner->gameObject()->name(), delay, period);
  if (owner) owner->hadRepeatingCalls_ = true;
  repeating_.push_back(std::make_unique<Repeating>(
      Repeating{owner, std::move(fn), gameTime_ + std::max(0.0f, delay), period}));
}

// Only marks the records, because the call may come from inside fn, which must not be destroyed
// while it runs.
void Engine::CancelInvokes(const Component* owner) {
  if (owner && !owner->hadRepeatingCalls_) return;
  for (auto& r : repeating_)
    if (r->owner.get() == owner) r->cancelled = true;
}

void Engine::RunRepeating() {
  const size_t n = repeating_.size();
  for (size_t i = 0; i < n; ++i) {
    Repeating* r = repeating_[i].get();
    for (int calls = 0; calls < kMaxRepeatsPerFrame && !r->cancelled; ++calls) {
      Component* owner = r->owner.get();
      if (!owner || owner->destroying_) {
        r->cancelled = true;
        break;
      }
      // Due times are caught up one by one: with next at 1.0, period 0.5 and game time 2.1, the
      // calls for 1.0, 1.5 and 2.0 run and next ends at 2.5.
      if (gameTime_ + 1e-9 < r->next) break;
      // An inactive object skips the call but next still advances, so reactivating it brings no
      // burst. fn may free the owner, which is why the loop looks it up again each time.
      if (owner->gameObject_->activeInHierarchy_) r->fn();
      // A period of zero or less means a single call.
      if (r->period <= 0.0f) {
        r->cancelled = true;
        break;
      }
      r->next += r->period;
    }
  }
  repeating_.erase(std::remove_if(repeating_.begin(), repeating_.end(),
                                  [](const std::unique_ptr<Repeating>& r) { return r->cancelled; }),
                   repeating_.end());
}

}  // namespace engine
