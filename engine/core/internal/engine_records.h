#pragma once
// What the engine's own files share: the current engine and the records of its sequences,
// repeating calls and delayed destruction. Internal to engine/core.
#include <cstdint>
#include <functional>

#include "engine/core/engine.h"

namespace engine {
namespace internal {

/// The current engine (Engine::Current), or null.
extern Engine* currentEngine;

/// The engine that runs a frame or loads a scene is the current one while it does, so that
/// every call its components make reaches its objects and its run state.
class CurrentWhile {
 public:
  explicit CurrentWhile(Engine* engine) : saved_(currentEngine) { currentEngine = engine; }
  ~CurrentWhile() { currentEngine = saved_; }
  CurrentWhile(const CurrentWhile&) = delete;
  CurrentWhile& operator=(const CurrentWhile&) = delete;

 private:
  Engine* saved_;
};

}  // namespace internal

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

}  // namespace engine
