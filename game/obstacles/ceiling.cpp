/*
 * Places the ceiling once, at start, from the position of the object tagged as finish line.
 */
#include "game/obstacles/ceiling.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void Ceiling::Describe(engine::TypeBuilder<Ceiling>& t) {
  t.Field("finishLineTag", &Ceiling::finishLineTag)
      .Field("verticalSpace", &Ceiling::verticalSpace)
      .AtLeast(0)
      .Field("spanCourse", &Ceiling::spanCourse);
}

void Ceiling::Start() {
  engine::GameObject* finishLine = engine::GameObject::FindWithTag(finishLineTag);
  if (!finishLine) return;
  const engine::Vec3 finish = finishLine->node().position();
  // A finish at y 2, z 100 with a space of 20 gives (0, 22, 50).
  node().SetPosition(engine::Vec3(0.0f, finish.y + verticalSpace, finish.z * 0.5f));
  // Keeps a zero or negative length out of the scale.
  if (spanCourse && finish.z > 0.0f) {
    engine::Vec3 scale = node().localScale();
    scale.z = finish.z;
    node().SetLocalScale(scale);
  }
}

}  // namespace game
