/*
 * Draws x and y independently once, in Start, and overwrites the node's local position with them,
 * so the spot is relative to the parent and the position the node had before is lost.
 */
#include "game/economy/score_pop_up_position_randomizer.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void ScorePopUpPositionRandomizer::Describe(engine::TypeBuilder<ScorePopUpPositionRandomizer>& t) {
  t.Field("minX", &ScorePopUpPositionRandomizer::minX)
      .Field("maxX", &ScorePopUpPositionRandomizer::maxX)
      .Field("minY", &ScorePopUpPositionRandomizer::minY)
      .Field("maxY", &ScorePopUpPositionRandomizer::maxY);
}

void ScorePopUpPositionRandomizer::Start() {
  const float x = engine::Random::Range(minX, maxX);
  const float y = engine::Random::Range(minY, maxY);
  node().SetLocalPosition(engine::Vec3(x, y, 0.0f));
}

}  // namespace game
