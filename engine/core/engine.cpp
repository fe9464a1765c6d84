// The engine's lifetime, the current engine, its systems, the application's moments and the report.
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/internal/engine_records.h"

namespace engine {

Engine* internal::currentEngine = nullptr;

namespace {
// Every engine alive: one stopped before an engine made after it is taken out of that engine's
// hand-back, which would otherwise make a freed engine current again. Never destroyed, so that
// an engine that lives until the program ends can still take itself out at exit.
std::vector<Engine*>& LiveEngines() {
  static auto* live = new std::vector<Engine*>;
  return *live;
}
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), previous_(internal::currentEngine) {
  internal::currentEngine = this;
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  Engine* saved = internal::currentEngine;
  internal::currentEngine = this;
  std::vector<Weak<GameObject>> roots;
  for (GameObject* o : objects_)
    if (o && !o->node().parent()) roots.push_back(o);
  for (const Weak<GameObject>& w : roots)
    if (GameObject* o = w.get()) FreeObject(o);
  for (auto& r : routines_)
    if (r && r->handle) r->handle.destroy();
  runStates_.Clear();
  std::vector<Engine*>& live = LiveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (Engine* other : live)
    if (other->previous_ == this) other->previous_ = previous_;
  internal::currentEngine = saved == this ? previous_ : saved;
}

Engine& Engine::Get() {
  assert(internal::currentEngine && "no engine is internal::currentEngine");
  return *internal::currentEngine;
}

Engine* Engine::Current() { return internal::currentEngine; }

RunStates& CurrentRunStates() {
  if (internal::currentEngine) return internal::currentEngine->runStates();
  static RunStates detached;
  return detached;
}

void Engine::SetTimeScale(float scale) {
  ENGINE_CHECK_FINITE("Engine.SetTimeScale", "", scale);
  timeScale_ = scale < 0.0f ? 0.0f : scale;
}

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

// Runs the quit moments once, until ApplicationPause(false) allows them again. The weak references
// cover components that go away during another's moment.
void Engine::ApplicationQuit() {
  if (quitCalled_) return;
  quitCalled_ = true;
  std::vector<Weak<Component>> live(components_.begin(), components_.end());
  for (const Weak<Component>& w : live)
    if (Component* c = w.alive(); c && c->awoken_) c->OnApplicationQuit();
}

// The current frame still finishes; RunFrames and RunFor look at the flag before the next. A zero
// code does not clear an earlier failure: 2 and then 0 leaves 2.
void Engine::RequestQuit(int exitCode) {
  quitRequested_ = true;
  if (exitCode != 0) exitCode_ = exitCode;
}

// Writes the engine's own figures first, then lets each system and each component not being
// destroyed add its part.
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
