#pragma once
// What the engine's own files share: the current engine and the records of its sequences,
// repeating calls and delayed destruction. Internal to engine/core.
#include <cstdint>
#include <functional>
#include <vector>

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

/// Closes the gaps that removed entries left in a list of the engine's, telling each entry that
/// moved its new place, so that it can still be found (and removed) by it.
template <class T, class Slot>
void CloseGaps(std::vector<T*>& list, Slot slot) {
  size_t j = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) {
      list[i]->*slot = j;
      list[j++] = list[i];
    }
  list.resize(j);
}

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
