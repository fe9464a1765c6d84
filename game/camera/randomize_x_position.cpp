/*
 * Replaces only the world x of its object with one random draw at start, keeping y and z.
 */
#include "game/camera/randomize_x_position.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/camera/scenery_sequence.h"

namespace game {

void RandomizeXPosition::Describe(engine::TypeBuilder<RandomizeXPosition>& t) {
  t.Field("maxX", &RandomizeXPosition::maxX)
      .Field("minX", &RandomizeXPosition::minX)
      .Field("seedByLevel", &RandomizeXPosition::seedByLevel);
}

void RandomizeXPosition::Start() {
  engine::Node& self = node();
  const engine::Vec3 p = self.position();
  // Building the sequence reads the current level, so with seedByLevel the level must be settled
  // before this Start.
  ScenerySequence random(*gameObject(), seedByLevel);
  self.SetPosition(engine::Vec3(random.Range(minX, maxX), p.y, p.z));
}

}  // namespace game
