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

/// The one component of kind T that a run publishes for the others to reach (a manager). It is
/// kept in the engine's run state: a new engine starts with none, and nothing dangles after the
/// component goes. A type that reaches it declares so where it is registered
/// (`t.Needs<GameManager>()`), and the scene's load checks, once, that one is there.
template <class T>
class Single {
 public:
  /// The published T, or null.
  static T* Get() { return RunState<Slot>().instance; }
  /// `self` becomes the published T.
  static void Publish(T* self) { RunState<Slot>().instance = self; }
  /// Drops `self` when it is the published T (it is going).
  static void Withdraw(const T* self) {
    Slot& slot = RunState<Slot>();
    if (slot.instance == self) slot.instance = nullptr;
  }
  /// Calls `use(T&)` on the published T. Without one (a sample scene that lacks it, already
  /// said at its load) the call does nothing; a miss the load did not foresee is said once.
  template <class F>
  static void With(F&& use) {
    if (T* single = Found()) std::forward<F>(use)(*single);
  }
  /// `ask(T&)` of the published T; `otherwise` without one (said as for With).
  template <class R, class F>
  static R Ask(R otherwise, F&& ask) {
    if (T* single = Found()) return std::forward<F>(ask)(*single);
    return otherwise;
  }

 private:
  struct Slot {
    T* instance = nullptr;
  };
  static T* Found() {
    T* single = Get();
    if (!single) detail::SayMissingOnce(typeid(T));
    return single;
  }
};

}  // namespace engine
