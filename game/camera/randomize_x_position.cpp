/*
 * Replaces the node's world x with a random value between minX and maxX at start, keeping the y
 * and z read just before.
 */
#include "game/camera/randomize_x_position.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void RandomizeXPosition::Describe(engine::TypeBuilder<RandomizeXPosition>& t) {
  t.Field("maxX", &RandomizeXPosition::maxX).Field("minX", &RandomizeXPosition::minX);
}

void RandomizeXPosition::Start() {
  engine::Node& self = node();
  const engine::Vec3 p = self.position();
  self.SetPosition(engine::Vec3(engine::Random::Range(minX, maxX), p.y, p.z));
}

}  // namespace game
