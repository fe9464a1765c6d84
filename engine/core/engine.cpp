#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/check.h"
#include "engine/core/debug.h"

namespace engine {
namespace {
Engine* current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 16;
constexpr int kMaxStartPasses = 64;
constexpr int kMaxRepeatsPerFrame = 100;

// The engine that runs a frame or loads a scene is the current one while it does, so that every
// call its components make reaches its objects and its run state.
class CurrentWhile {
 public:
  explicit CurrentWhile(Engine* engine) : saved_(current) { current = engine; }
  ~CurrentWhile() { current = saved_; }
  CurrentWhile(const CurrentWhile&) = delete;
  CurrentWhile& operator=(const CurrentWhile&) = delete;

 private:
  Engine* saved_;
};
}  // namespace

struct Engine::Routine {
  uint64_t id;
  Component* owner;
  Weak<Component> ownerAlive;
  Coroutine::Handle handle;
  bool running = false;
  bool cancelled = false;
};

struct Engine::Repeating {
  Weak<Component> owner;
  std::function<void()> fn;
  double next;
  float period;
  bool cancelled = false;
};

struct Engine::DelayedDestroy {
  Weak<GameObject> object;
  double until;
};

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(current) {
  current = this;
}

Engine::~Engine() {
  Engine* saved = current;
  current = this;
  std::vector<Weak<GameObject>> roots;
  for (GameObject* o : objects_)
    if (o && !o->node().parent()) roots.push_back(o);
  for (const Weak<GameObject>& w : roots)
    if (GameObject* o = w.get()) FreeObject(o);
  for (auto& r : routines_)
    if (r && r->handle) r->handle.destroy();
  runStates_.Clear();
  current = saved == this ? previous_ : saved;
}

Engine& Engine::Get() {
  assert(current && "no engine is current");
  return *current;
}

Engine* Engine::Current() { return current; }

RunStates& CurrentRunStates() {
  if (current) return current->runStates();
  static RunStates detached;
  return detached;
}

// --- the frame ---------------------------------------------------------------------------

void Engine::Frame() {
  const CurrentWhile running(this);
  clock_->BeginFrame();
  realTime_ = clock_->Now();
  unscaledDeltaTime_ = frameCount_ == 0 ? 0.0f : static_cast<float>(realTime_ - lastRealTime_);
  if (unscaledDeltaTime_ < 0.0f) unscaledDeltaTime_ = 0.0f;
  lastRealTime_ = realTime_;
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
  gameTime_ += deltaTime_;
  ++frameCount_;

  for (EngineSystem* s : systems_) s->ReadDeviceEvents();
  for (EngineSystem* s : systems_) s->ApplyInput();
  for (EngineSystem* s : systems_) s->InterfaceInput();
  for (EngineSystem* s : systems_) s->RemoveCameraEffects();
  RunPendingStarts();

  physicsAccumulator_ += deltaTime_;
  int steps = 0;
  while (physicsAccumulator_ + 1e-7 >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= kFixedStep;
    ++steps;
    ++physicsSteps_;
    inFixedStep_ = true;
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->onEnableCalled_ && !c->destroying_) c->FixedUpdate();
    }
    for (EngineSystem* s : systems_) s->PhysicsStep(kFixedStep);
    ResumeRoutines(true);
    inFixedStep_ = false;
    RunPendingStarts();
  }
  if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0.0;

  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->onEnableCalled_ && !c->destroying_) c->Update();
  }
  ResumeRoutines(false);
  for (EngineSystem* s : systems_) s->UpdateSound();
  for (EngineSystem* s : systems_) s->UpdateServices();
  RunRepeating();
  RunDelayedDestroys();
  ProcessDestroyQueue();
  for (EngineSystem* s : systems_) s->CameraEffects();
  for (EngineSystem* s : systems_) s->FillInterfaceDrawLists();
  for (EngineSystem* s : systems_) s->Draw();

  if (sceneLoadPending_) {
    sceneLoadPending_ = false;
    const std::string path = pendingScenePath_;
    if (!ReplaceScene(path, pendingSceneIndex_)) RequestQuit(2);
  }
  Compact();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame();
}

void Engine::RunFor(double seconds) {
  const double end = clock_->Now() + seconds;
  while (!quitRequested_ && clock_->Now() < end - 1e-9) Frame();
}

// --- objects -----------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, Node* parent) {
  GameObject* o = new GameObject(name);
  o->slot_ = objects_.size();
  objects_.push_back(o);
  if (parent) {
    o->node_.SetParent(parent, false);
  }
  return o;
}

void Engine::OnComponentAttached(Component* c) {
  c->creationSeq_ = nextCreationSeq_++;
  c->slot_ = components_.size();
  components_.push_back(c);
  GameObject* o = c->gameObject_;
  if (o->destroying_) c->destroying_ = true;
  if (deferAwake_ == 0 && o->activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && o->activeInHierarchy_ && !c->destroying_) EnableComponent(c);
  }
}

void Engine::EnableComponent(Component* c) {
  if (c->onEnableCalled_ || c->destroying_) return;
  c->onEnableCalled_ = true;
  c->OnEnable();
  if (c->started_) return;
  if (c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c) return;
  c->startSlot_ = pendingStart_.size();
  pendingStart_.push_back(c);
}

void Engine::DisableComponent(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  c->OnDisable();
}

void Engine::RefreshActive(GameObject* object) {
  Node* parent = object->node_.parent();
  ApplyActive(object, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void Engine::ApplyActive(GameObject* object, bool parentActive) {
  const bool active = parentActive && object->activeSelf_;
  if (active == object->activeInHierarchy_) return;
  object->activeInHierarchy_ = active;
  if (deferAwake_ == 0) {
    // Components added by these moments are handled by their own attachment.
    const size_t n = object->components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = object->components_[i].get();
      if (c->destroying_) continue;
      if (active) {
        if (!object->activeInHierarchy_) break;
        if (!c->awoken_) {
          c->awoken_ = true;
          c->Awake();
        }
        if (c->enabled_ && object->activeInHierarchy_) EnableComponent(c);
      } else {
        DisableComponent(c);
        StopCoroutines(c);
      }
    }
  }
  const std::vector<Node*> children = object->node_.children();
  for (Node* child : children) ApplyActive(child->gameObject(), object->activeInHierarchy_);
}

void Engine::BeginDeferredAwake() { ++deferAwake_; }

void Engine::EndDeferredAwake(const std::vector<GameObject*>& roots) {
  if (deferAwake_ > 0) --deferAwake_;
  if (deferAwake_ > 0) return;
  std::vector<Weak<GameObject>> live(roots.begin(), roots.end());
  for (const Weak<GameObject>& root : live)
    if (GameObject* o = root.get()) Awaken(o);
}

void Engine::Awaken(GameObject* object) {
  if (!object->activeInHierarchy_ || object->destroying_) return;
  const size_t n = object->components_.size();
  for (size_t i = 0; i < n && object->activeInHierarchy_; ++i) {
    Component* c = object->components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && object->activeInHierarchy_) EnableComponent(c);
  }
  const std::vector<Node*> children = object->node_.children();
  for (Node* child : children) Awaken(child->gameObject());
}

void Engine::MarkDestroying(GameObject* object) {
  std::vector<GameObject*> todo{object};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    for (Node* child : o->node_.children()) todo.push_back(child->gameObject());
  }
}

void Engine::SetTimeScale(float scale) {
  ENGINE_CHECK_FINITE("Engine.SetTimeScale", "", scale);
  timeScale_ = scale < 0.0f ? 0.0f : scale;
}

void Engine::Destroy(GameObject* object, float delay) {
  ENGINE_CHECK_FINITE("Engine.Destroy", object ? object->name() : "", delay);
  if (!object || object->destroying_) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back(
        std::make_unique<DelayedDestroy>(DelayedDestroy{object, gameTime_ + delay}));
    return;
  }
  MarkDestroying(object);
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Node* root = &object->node_;
  while (root->parent()) root = root->parent();
  if (root != &object->node_)
    Debug::Warn("core", "DontDestroyOnLoad keeps the root of " + object->name() + " alive");
  root->gameObject()->persistent_ = true;
}

void Engine::DestroyImmediate(GameObject* object) {
  if (!object) return;
  MarkDestroying(object);
  FreeObject(object);
}

void Engine::ProcessDestroyQueue() {
  for (int pass = 0; pass < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++pass) {
    std::vector<Weak<Component>> comps(componentDestroyQueue_.begin(),
                                       componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (const Weak<Component>& w : comps)
      if (Component* c = w.get()) FreeComponent(c);
    std::vector<Weak<GameObject>> objs(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (const Weak<GameObject>& w : objs)
      if (GameObject* o = w.get()) FreeObject(o);
  }
}

void Engine::FreeComponent(Component* c) {
  GameObject* o = c->gameObject_;
  c->destroying_ = true;
  DisableComponent(c);
  if (c->awoken_) c->OnDestroy();
  StopCoroutines(c);
  CancelInvokes(c);
  ForgetComponent(c);
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Engine::ForgetComponent(Component* c) {
  // Slots rather than searches, so that freeing a scene costs what it holds.
  if (c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c)
    pendingStart_[c->startSlot_] = nullptr;
  if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
  compactNeeded_ = true;
}

void Engine::FreeObject(GameObject* object) {
  MarkDestroying(object);
  // The moments first, for the whole tree (each object before its children, as it stood when
  // its turn came); then the memory, so that no moment meets a freed object.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> todo{object};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    tree.push_back(o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      DisableComponent(c);
      StopCoroutines(c);
      CancelInvokes(c);
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) c->OnDestroy();
    }
    const std::vector<Node*>& children = o->node_.children();
    for (size_t i = children.size(); i-- > 0;) todo.push_back(children[i]->gameObject());
  }
  object->node_.DetachFromParent();
  for (GameObject* o : tree) o->freeing_ = true;
  for (GameObject* o : tree) {
    // A child added under a dying object after its turn came lives on as a root.
    const std::vector<Node*> children = o->node_.children();
    for (Node* child : children)
      if (!child->gameObject()->freeing_) child->DetachFromParent();
    for (auto& c : o->components_) ForgetComponent(c.get());
    if (o->slot_ < objects_.size() && objects_[o->slot_] == o) objects_[o->slot_] = nullptr;
  }
  compactNeeded_ = true;
  for (GameObject* o : tree) delete o;
}

void Engine::Compact() {
  if (!compactNeeded_) return;
  compactNeeded_ = false;
  size_t j = 0;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]) {
      objects_[i]->slot_ = j;
      objects_[j++] = objects_[i];
    }
  objects_.resize(j);
  j = 0;
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]) {
      components_[i]->slot_ = j;
      components_[j++] = components_[i];
    }
  components_.resize(j);
}

void Engine::RunPendingStarts() {
  for (int pass = 0; pass < kMaxStartPasses && !pendingStart_.empty(); ++pass) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
      return a->creationSeq_ < b->creationSeq_;
    });
    std::vector<Weak<Component>> live(batch.begin(), batch.end());
    for (const Weak<Component>& w : live) {
      Component* c = w.get();
      if (!c || c->started_ || !c->onEnableCalled_ || c->destroying_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// --- sequences ---------------------------------------------------------------------------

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
  if (r.handle.done() || r.cancelled) {
    r.handle.destroy();
    r.handle = nullptr;
    return false;
  }
  return true;
}

void Engine::ResumeRoutines(bool physicsStep) {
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
      if (gameTime_ + 1e-9 < r->next) break;
      if (owner->gameObject_->activeInHierarchy_) r->fn();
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

void Engine::RunDelayedDestroys() {
  std::vector<GameObject*> due;
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [&](const std::unique_ptr<DelayedDestroy>& d) {
                                          GameObject* o = d->object.get();
                                          if (!o) return true;
                                          if (gameTime_ + 1e-9 < d->until) return false;
                                          due.push_back(o);
                                          return true;
                                        }),
                         delayedDestroys_.end());
  for (GameObject* o : due) Destroy(o);
}

// --- scenes ------------------------------------------------------------------------------

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::Warn("core", "no scene has build index " + std::to_string(buildIndex));
    return;
  }
  sceneLoadPending_ = true;
  pendingSceneIndex_ = buildIndex;
  pendingScenePath_ = buildList_[static_cast<size_t>(buildIndex)];
}

void Engine::LoadScenePath(const std::string& path) {
  sceneLoadPending_ = true;
  pendingScenePath_ = path;
  pendingSceneIndex_ = BuildIndexOf(path);
}

bool Engine::LoadSceneNow(const std::string& path) {
  const CurrentWhile loading(this);
  return ReplaceScene(path, BuildIndexOf(path));
}

int Engine::BuildIndexOf(const std::string& path) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), path);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool Engine::ReplaceScene(const std::string& path, int buildIndex) {
  UnloadScene();
  activeScenePath_ = path;
  activeSceneIndex_ = buildIndex;
  ++sceneLoads_;
  if (!sceneLoader_) {
    Debug::Warn("core", "no scene loader to load " + path);
    return false;
  }
  return sceneLoader_(*this, path);
}

void Engine::UnloadScene() {
  ProcessDestroyQueue();
  std::vector<Weak<GameObject>> roots;
  for (GameObject* o : objects_)
    if (o && !o->node_.parent() && !o->persistent_) roots.push_back(o);
  for (const Weak<GameObject>& w : roots)
    if (GameObject* o = w.get()) FreeObject(o);
  delayedDestroys_.clear();
  for (EngineSystem* s : systems_) s->SceneUnloaded();
  Compact();
}

// --- systems and the application ---------------------------------------------------------

void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end())
    systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::ApplicationPause(bool paused) {
  // Back from the background, the application may be quit (or sent away) again: the quit
  // moments that ran as it left saved what it was then.
  if (!paused) quitCalled_ = false;
  std::vector<Weak<Component>> live(components_.begin(), components_.end());
  for (const Weak<Component>& w : live)
    if (Component* c = w.alive(); c && c->awoken_) c->OnApplicationPause(paused);
}

void Engine::ApplicationQuit() {
  if (quitCalled_) return;
  quitCalled_ = true;
  std::vector<Weak<Component>> live(components_.begin(), components_.end());
  for (const Weak<Component>& w : live)
    if (Component* c = w.alive(); c && c->awoken_) c->OnApplicationQuit();
}

void Engine::RequestQuit(int exitCode) {
  quitRequested_ = true;
  if (exitCode != 0) exitCode_ = exitCode;
}

void Engine::WriteReport(Report& report) const {
  report.Set("run", "frames", static_cast<long long>(frameCount_));
  report.Set("run", "game_time", gameTime_);
  report.Set("run", "real_time", realTime_);
  report.Set("run", "physics_steps", static_cast<long long>(physicsSteps_));
  report.Set("run", "time_scale", static_cast<double>(timeScale_));
  report.Set("run", "scene", activeScenePath_);
  report.Set("run", "scene_build_index", static_cast<long long>(activeSceneIndex_));
  report.Set("run", "scene_loads", static_cast<long long>(sceneLoads_));
  for (const EngineSystem* s : systems_) s->WriteReport(report);
  for (const Component* c : components_)
    if (c && !c->destroying_) c->WriteReport(report);
}

}  // namespace engine
