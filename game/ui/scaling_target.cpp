/*
 * Registers a scaling step's size and speed with the data layer, both with a minimum of zero.
 */
#include "game/ui/scaling_target.h"

#include "engine/data/data.h"

namespace game {

void ScalingTarget::Describe(engine::RecordBuilder<ScalingTarget>& t) {
  t.Field("targetScale", &ScalingTarget::targetScale)
      .AtLeast(0)
      .Field("scalingSpeed", &ScalingTarget::scalingSpeed)
      .AtLeast(0);
}

}  // namespace game
