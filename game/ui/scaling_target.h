#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// One size of an interface element's scaling: a local scale and the speed towards it (scale
/// units per second of real time).
struct ScalingTarget {
  static void Describe(engine::RecordBuilder<ScalingTarget>& t);

  engine::Vec3 targetScale{1.0f};
  float scalingSpeed = 0.0f;
};

}  // namespace game
