// One frame, step by step, as kFrameOrder lists them; the starts and the update order.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/frame_order.h"
#include "engine/core/internal/engine_records.h"

namespace engine {
namespace {
// On reaching this bound RunPhysicsSteps throws the remaining backlog away, so a slow frame cannot
// make the next one slower still.
constexpr int kMaxPhysicsStepsPerFrame = 16;
// A Start can enable components that need a Start of their own, and each pass takes one generation
// of them; what is left after the last pass stays queued for the next call.
constexpr int kMaxStartPasses = 64;
}  // namespace

void Engine::Frame() {
  const internal::CurrentWhile running(this);
  clock_->BeginFrame();
  realTime_ = clock_->Now();
  unscaledDeltaTime_ = frameCount_ == 0 ? 0.0f : static_cast<float>(realTime_ - lastRealTime_);
  if (unscaledDeltaTime_ < 0.0f) unscaledDeltaTime_ = 0.0f;
  lastRealTime_ = realTime_;
  // The cap comes before the scale: with timeScale_ at 2 a long stall advances game time by twice
  // kMaximumDeltaTime, and with 0 game time stands still.
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
  gameTime_ += deltaTime_;
  ++frameCount_;

  for (const FrameStepName& step : kFrameOrder) RunStep(step.step);
  // Freeing leaves null slots in the tables while the steps walk them by index; the gaps are
  // closed here, once the steps are over.
  Compact();
}

void Engine::RunStep(FrameStep step) {
  switch (step) {
    case FrameStep::ReadDeviceEvents:
      for (EngineSystem* s : systems_) s->ReadDeviceEvents();
      break;
    case FrameStep::ApplyInput:
      for (EngineSystem* s : systems_) s->ApplyInput();
      break;
    case FrameStep::InterfaceInput:
      for (EngineSystem* s : systems_) s->InterfaceInput();
      break;
    case FrameStep::RemoveCameraEffects:
      for (EngineSystem* s : systems_) s->RemoveCameraEffects();
      break;
    case FrameStep::Starts:
      RunPendingStarts();
      break;
    case FrameStep::PhysicsSteps:
      RunPhysicsSteps();
      break;
    case FrameStep::Updates:
      UpdateComponents(false);
      break;
    case FrameStep::Sequences:
      ResumeRoutines(false);
      break;
    case FrameStep::Sound:
      for (EngineSystem* s : systems_) s->UpdateSound();
      break;
    case FrameStep::Services:
      for (EngineSystem* s : systems_) s->UpdateServices();
      break;
    case FrameStep::RepeatingCalls:
      RunRepeating();
      break;
    case FrameStep::DelayedDestruction:
      RunDelayedDestroys();
      break;
    case FrameStep::QueuedDestruction:
      ProcessDestroyQueue();
      break;
    case FrameStep::CameraEffects:
      for (EngineSystem* s : systems_) s->CameraEffects();
      break;
    case FrameStep::InterfaceDrawLists:
      for (EngineSystem* s : systems_) s->FillInterfaceDrawLists();
      break;
    case FrameStep::Draw:
      for (EngineSystem* s : systems_) s->Draw();
      break;
    case FrameStep::SceneLoad:
      if (sceneLoadPending_) {
        // Cleared before loading, and the path copied, because the load may itself call LoadScene,
        // which sets the flag again and overwrites pendingScenePath_ while ReplaceScene still
        // refers to its argument.
        sceneLoadPending_ = false;
        const std::string path = pendingScenePath_;
        if (!ReplaceScene(path, pendingSceneIndex_)) RequestQuit(2);
      }
      break;
  }
}

void Engine::RunPhysicsSteps() {
  physicsAccumulator_ += deltaTime_;
  int steps = 0;
  // The tolerance lets a sum that rounding left just short of a step count as whole. If kFixedStep
  // were 0.02, an accumulated 0.05 would give two steps and carry 0.01 over.
  while (physicsAccumulator_ + 1e-7 >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= kFixedStep;
    ++steps;
    ++physicsSteps_;
    for (const PhysicsStepPartName& part : kPhysicsStepOrder) RunPhysicsStepPart(part.part);
  }
  if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0.0;
}

void Engine::RunPhysicsStepPart(PhysicsStepPart part) {
  switch (part) {
    case PhysicsStepPart::FixedUpdates:
      inFixedStep_ = true;
      UpdateComponents(true);
      break;
    case PhysicsStepPart::Simulation:
      for (EngineSystem* s : systems_) s->PhysicsStep(kFixedStep);
      break;
    case PhysicsStepPart::Sequences:
      ResumeRoutines(true);
      inFixedStep_ = false;
      break;
    case PhysicsStepPart::Starts:
      RunPendingStarts();
      break;
  }
}

void Engine::UpdateComponents(bool fixedStep) {
  // Components started during the walk join it at the next one (they start between walks).
  const size_t n = updateOrder_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateOrder_[i];
    if (!c || !c->onEnableCalled_ || c->destroying_) continue;
    if (fixedStep) {
      if (!c->keepsDefaultFixedUpdate_) c->FixedUpdate();
    } else if (!c->keepsDefaultUpdate_) {
      c->Update();
    }
    // The update may have freed the component; ForgetComponent then nulled its slot, so the slot
    // is compared before c is touched. One that keeps both default updates has nothing to run and
    // leaves the list.
    if (updateOrder_[i] == c && c->keepsDefaultFixedUpdate_ && c->keepsDefaultUpdate_) {
      updateOrder_[i] = nullptr;
      c->updateSlot_ = static_cast<size_t>(-1);
      compactNeeded_ = true;
    }
  }
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame();
}

void Engine::RunFor(double seconds) {
  const double end = clock_->Now() + seconds;
  while (!quitRequested_ && clock_->Now() < end - 1e-9) Frame();
}

void Engine::RunPendingStarts() {
  for (int pass = 0; pass < kMaxStartPasses && !pendingStart_.empty(); ++pass) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
    // Lower executionOrder_ first, then older first: (0, seq 5), (-10, seq 9), (0, seq 2) start as
    // seq 9, 2, 5.
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
      return a->creationSeq_ < b->creationSeq_;
    });
    std::vector<Weak<Component>> live(batch.begin(), batch.end());
    std::vector<Weak<Component>> started;
    for (const Weak<Component>& w : live) {
      Component* c = w.get();
      // One disabled before its turn is dropped here; enabling it again queues it anew, since
      // started_ is still false. The started_ test covers one queued twice by being toggled during
      // the batch.
      if (!c || c->started_ || !c->onEnableCalled_ || c->destroying_) continue;
      // Set before the call, so that a Start that toggles its own component does not queue it
      // again.
      c->started_ = true;
      started.push_back(c);
      c->Start();
    }
    JoinUpdateOrder(started);
  }
}

bool Engine::UpdatesBefore(const Component* a, const Component* b) {
  if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
  return a->creationSeq_ < b->creationSeq_;
}

void Engine::JoinUpdateOrder(const std::vector<Weak<Component>>& startedNow) {
  // A Start may have freed one started before it in the same batch.
  std::vector<Component*> started;
  for (const Weak<Component>& w : startedNow)
    if (Component* c = w.get()) started.push_back(c);
  if (started.empty()) return;
  // UpdatesBefore dereferences the entries it is given, so null slots must go before the search
  // and the merge.
  internal::CloseGaps(updateOrder_, &Component::updateSlot_);
  // The batch is in start order, which is the update order; merged in, the list stays sorted.
  const size_t middle = updateOrder_.size();
  updateOrder_.insert(updateOrder_.end(), started.begin(), started.end());
  // Entries before this point sort ahead of the whole batch and stay put. With orders 1, 3, 5 and
  // a batch of 4, 6, only the part from 5 on is merged and renumbered.
  const auto first = std::upper_bound(updateOrder_.begin(), updateOrder_.begin() + middle,
                                      started.front(), &Engine::UpdatesBefore);
  std::inplace_merge(first, updateOrder_.begin() + middle, updateOrder_.end(),
                     &Engine::UpdatesBefore);
  for (auto it = first; it != updateOrder_.end(); ++it)
    (*it)->updateSlot_ = static_cast<size_t>(it - updateOrder_.begin());
}

}  // namespace engine
