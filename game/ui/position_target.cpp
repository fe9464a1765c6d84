/*
 * Registers a path stop's position and speed as data fields, bounding the speed below by zero.
 */
#include "game/ui/position_target.h"

#include "engine/data/data.h"

namespace game {

void PositionTarget::Describe(engine::RecordBuilder<PositionTarget>& t) {
  t.Field("targetPos", &PositionTarget::targetPos)
      .Field("moveSpeed", &PositionTarget::moveSpeed)
      .AtLeast(0);
}

}  // namespace game
