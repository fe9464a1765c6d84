#pragma once
#include "engine/core/core.h"

namespace game {

/// For a component of which one copy outlives scene loads (each reloaded scene brings another):
/// when `instance` already holds a live copy, `self`'s object is removed; otherwise `self`
/// becomes `instance` and its object survives scene loads. Called at creation.
template <class T>
void KeepFirstAcrossLoads(engine::Single<T>& instance, T* self) {
  if (instance && instance != self && !instance->isDestroying()) {
    engine::Destroy(self->gameObject());
    return;
  }
  instance = self;
  engine::DontDestroyOnLoad(self->gameObject());
}

}  // namespace game
