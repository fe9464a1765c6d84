#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// The run state an engine keeps for its modules: one value of each type, made at first use
/// and dropped when the engine stops (the last made first). Two engines never share a value.
class RunStates {
 public:
  RunStates() = default;
  ~RunStates() { Clear(); }
  RunStates(const RunStates&) = delete;
  RunStates& operator=(const RunStates&) = delete;

  /// The value of type T, default-made on first use.
  template <class T>
  T& Get() {
    const size_t slot = SlotOf<T>();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    if (!slots_[slot]) {
      auto box = std::make_unique<Box<T>>();
      slots_[slot] = std::move(box);
      order_.push_back(slot);
    }
    return static_cast<Box<T>&>(*slots_[slot]).value;
  }
  /// Drops every value, the last made first; values made while dropping are dropped too.
  void Clear();

 private:
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Box : Slot {
    T value{};
  };
  static size_t NextSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }

  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<size_t> order_;
};

template <class T>
struct RunListOf {
  std::vector<T*> items;
};

/// The run state of the current engine; of the process when no engine runs (a tool, or a test
/// of one part without an engine).
RunStates& CurrentRunStates();

/// The value of type T in the current run state (see CurrentRunStates).
template <class T>
T& RunState() {
  return CurrentRunStates().Get<T>();
}

/// The components of kind T that the current run lists (the enabled cameras, canvases, ...).
template <class T>
std::vector<T*>& RunList() {
  return RunState<RunListOf<T>>().items;
}

}  // namespace engine
