#include "game/player/keep_offset.h"

#include "engine/core/node.h"

namespace game {

void KeepOffset::Describe(engine::TypeBuilder<KeepOffset>& t) {
  t.Field("target", &KeepOffset::target).Required().Field("offset", &KeepOffset::offset);
}

void KeepOffset::Update() {
  if (target) node().SetPosition(target->position() + offset);
}

}  // namespace game
