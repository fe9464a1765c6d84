#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// An ordered list of listeners invoked together. Calls bound from scene data ("persistent"
/// calls) run first, in data order, then the listeners added by code, in the order added.
class GameEvent {
 public:
  using Listener = std::function<void()>;

  /// Adds a listener; returns an id for RemoveListener.
  uint32_t AddListener(Listener listener);
  void RemoveListener(uint32_t id);
  /// Removes the listeners added by code; the calls bound from data stay.
  void RemoveAllListeners();
  /// Adds a call bound from data.
  void AddPersistentCall(Listener call);
  void ClearPersistentCalls();
  /// Calls every listener; listeners added or removed meanwhile take effect on the next Invoke.
  void Invoke() const;
  int listenerCount() const { return static_cast<int>(persistent_.size() + runtime_.size()); }

 private:
  struct Entry {
    uint32_t id;
    Listener fn;
  };
  std::vector<Listener> persistent_;
  std::vector<Entry> runtime_;
  uint32_t nextId_ = 1;
};

}  // namespace engine
