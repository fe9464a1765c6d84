#pragma once
// Records reached through handles (slot index + generation) that go invalid when the record is
// removed. Generations are unique across every map, so a handle never finds another world's
// record.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::internal {

inline uint32_t NextGeneration() {
  static uint32_t generation = 0;
  return ++generation;
}

template <class T>
class SlotMap {
 public:
  /// Stores `item`; returns its handle (never 0).
  uint64_t Add(std::unique_ptr<T> item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.item = std::move(item);
    s.generation = NextGeneration();
    ++count_;
    return (static_cast<uint64_t>(s.generation) << 32) | index;
  }
  T* Find(uint64_t handle) const {
    const uint32_t index = static_cast<uint32_t>(handle & 0xffffffffu);
    const uint32_t generation = static_cast<uint32_t>(handle >> 32);
    if (handle == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.item.get() : nullptr;
  }
  /// Removes and returns the record (null when the handle is stale).
  std::unique_ptr<T> Remove(uint64_t handle) {
    if (!Find(handle)) return nullptr;
    const uint32_t index = static_cast<uint32_t>(handle & 0xffffffffu);
    Slot& s = slots_[index];
    s.generation = 0;
    free_.push_back(index);
    --count_;
    return std::move(s.item);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const Slot& s : slots_)
      if (s.item) f(*s.item);
  }
  int size() const { return count_; }

 private:
  struct Slot {
    std::unique_ptr<T> item;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  int count_ = 0;
};

}  // namespace engine::internal
