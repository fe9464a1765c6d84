/*
 * Aligns an object with the tagged finish line once at start, centring it across the course;
 * without a finish line the object stays where it was.
 */
#include "game/finish/snap_to_finish_line.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void SnapToFinishLine::Describe(engine::TypeBuilder<SnapToFinishLine>& t) {
  t.Field("finishLineTag", &SnapToFinishLine::finishLineTag);
}

void SnapToFinishLine::Start() {
  engine::GameObject* finishLine = engine::GameObject::FindWithTag(finishLineTag);
  if (!finishLine) return;
  const engine::Vec3 p = finishLine->node().position();
  node().SetPosition({0.0f, p.y, p.z});
}

}  // namespace game
