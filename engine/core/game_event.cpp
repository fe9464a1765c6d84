/*
 * Keeps two listener lists and runs both from copies; only listeners added by code carry ids, so
 * calls bound from data can be dropped only all together.
 */
#include "engine/core/game_event.h"

#include <algorithm>

namespace engine {

uint32_t GameEvent::AddListener(Listener listener) {
  runtime_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void GameEvent::RemoveListener(uint32_t id) {
  // An unknown or already removed id matches no entry, and the list stays as it was.
  runtime_.erase(std::remove_if(runtime_.begin(), runtime_.end(),
                                [id](const Entry& e) { return e.id == id; }),
                 runtime_.end());
}

void GameEvent::RemoveAllListeners() { runtime_.clear(); }
void GameEvent::AddPersistentCall(Listener call) { persistent_.push_back(std::move(call)); }
void GameEvent::ClearPersistentCalls() { persistent_.clear(); }

void GameEvent::Invoke() const {
  // Copies, so that a listener may change the lists (or destroy the owner) safely.
  const std::vector<Listener> persistent = persistent_;
  std::vector<Listener> runtime;
  runtime.reserve(runtime_.size());
  for (const Entry& e : runtime_) runtime.push_back(e.fn);
  for (const Listener& l : persistent)
    if (l) l();
  // Reads the local copy only: once a listener has destroyed the owner, runtime_ no longer exists.
  for (const Listener& l : runtime)
    if (l) l();
}

}  // namespace engine
