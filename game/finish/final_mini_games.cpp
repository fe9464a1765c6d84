/*
 * Binds the four members of a final set-up to the field names under which the data layer reaches
 * them.
 */
#include "game/finish/final_mini_games.h"

#include "engine/data/data.h"

namespace game {

void FinalMiniGames::Describe(engine::RecordBuilder<FinalMiniGames>& t) {
  t.Field("target", &FinalMiniGames::target)
      .Field("aimArrowPosition", &FinalMiniGames::aimArrowPosition)
      .Field("minY", &FinalMiniGames::minY)
      .Field("maxY", &FinalMiniGames::maxY);
}

}  // namespace game
