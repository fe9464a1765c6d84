/*
 * Takes the object's height from the tagged group and keeps its x and z, doing nothing when no
 * group is found.
 */
#include "game/finish/snap_to_opponents.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void SnapToOpponents::Describe(engine::TypeBuilder<SnapToOpponents>& t) {
  t.Field("opponentsTag", &SnapToOpponents::opponentsTag)
      .Field("snap", &SnapToOpponents::snap)
      .Field("yOffset", &SnapToOpponents::yOffset);
}

void SnapToOpponents::Start() { Snap(); }

void SnapToOpponents::Update() {
  if (!snap) return;
  // Cleared before the move, so one request snaps once and the flag can be set again.
  snap = false;
  Snap();
}

void SnapToOpponents::Snap() {
  engine::GameObject* group = engine::GameObject::FindWithTag(opponentsTag);
  if (!group) return;
  const engine::Vec3 p = node().position();
  node().SetPosition({p.x, group->node().position().y + yOffset, p.z});
}

}  // namespace game
