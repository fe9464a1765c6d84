#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// One stop of an interface element's path: a local position and the speed towards it (local
/// units per second of real time).
struct PositionTarget {
  static void Describe(engine::RecordBuilder<PositionTarget>& t);

  engine::Vec3 targetPos{0.0f};
  float moveSpeed = 0.0f;
};

}  // namespace game
