#include "game/ui/position_target.h"

namespace game {

void PositionTarget::Describe(engine::RecordBuilder<PositionTarget>& t) {
  t.Field("targetPos", &PositionTarget::targetPos).Field("moveSpeed", &PositionTarget::moveSpeed);
}

}  // namespace game
