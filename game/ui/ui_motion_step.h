#pragma once
#include "engine/core/core.h"

namespace game {

/// True when an interface value stands on its target (squared distance below 1e-10).
inline bool HasReached(const engine::Vec3& value, const engine::Vec3& target) {
  const engine::Vec3 d = value - target;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace game
