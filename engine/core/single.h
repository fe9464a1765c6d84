#pragma once
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/run_state.h"

namespace engine {

namespace detail {
/// Says, once per scene and kind, that a call found no `kind` to reach (unless an earlier call,
/// or the needs check of the scene's load, said it already).
void SayMissingOnce(std::type_index kind);
/// Records that the scene's lack of `kind` is said; false when it was said already.
bool MarkMissingSaid(std::type_index kind);
}  // namespace detail

/// A class-wide reference to the one component of kind T that a run publishes for the others to
/// reach (a manager): `static inline engine::Single<GameManager> instance;`. The reference itself
/// lives in the engine's run state, so a new engine starts with none and nothing dangles after
/// the component goes. A type that reaches it declares so where it is registered
/// (`t.Needs<GameManager>()`), and the scene's load checks, once, that one is there; callers then
/// use With or Ask, which do nothing (and say so once) when it is missing.
template <class T>
class Single {
 public:
  /// The published T, or null.
  T* get() const { return RunState<Slot>().instance; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  /// Publishes `self` (null withdraws it).
  Single& operator=(T* self) {
    RunState<Slot>().instance = self;
    return *this;
  }
  /// Calls `use(T&)` on the published T. Without one (a sample scene that lacks it, already
  /// said at its load) the call does nothing; a miss the load did not foresee is said once.
  template <class F>
  void With(F&& use) const {
    if (T* single = Checked()) std::forward<F>(use)(*single);
  }
  /// `ask(T&)` of the published T; `otherwise` without one (said as for With).
  template <class R, class F>
  R Ask(R otherwise, F&& ask) const {
    if (T* single = Checked()) return std::forward<F>(ask)(*single);
    return otherwise;
  }
  /// The published T for a longer use; null without one (said as for With).
  T* Checked() const {
    T* single = get();
    if (!single) detail::SayMissingOnce(typeid(T));
    return single;
  }

 private:
  struct Slot {
    T* instance = nullptr;
  };
};

}  // namespace engine
