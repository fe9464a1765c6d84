#include "engine/core/run_state.h"

#include <atomic>

namespace engine {

size_t RunStates::NextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void RunStates::Clear() {
  while (!order_.empty()) {
    const size_t slot = order_.back();
    order_.pop_back();
    // Moved out first: a value's destructor may still reach other values (a last log line).
    std::unique_ptr<Slot> dropped = std::move(slots_[slot]);
    dropped.reset();
  }
  slots_.clear();
}

}  // namespace engine
