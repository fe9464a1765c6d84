/*
 * Chooses one entry of `finalMiniGames` when the scene starts and prepares the level's ending from
 * it. Start takes the index from PickIndex, activates that entry's target, then gives the aim
 * arrow the entry's position and its limits. The targets of the other entries are left as the
 * scene has them.
 */
#include "game/finish/randomize_final_mini_game.h"

#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/finish/aim_arrow.h"

namespace game {

void RandomizeFinalMiniGame::Describe(engine::TypeBuilder<RandomizeFinalMiniGame>& t) {
  t.Field("picked", &RandomizeFinalMiniGame::picked)
      .State()
      .Field("finalMiniGames", &RandomizeFinalMiniGame::finalMiniGames)
      .Field("aimArrow", &RandomizeFinalMiniGame::aimArrow)
      .Field("test", &RandomizeFinalMiniGame::test)
      .Field("testIndex", &RandomizeFinalMiniGame::testIndex)
      .AtLeast(0)
      .Require(
          "finalMiniGames",
          [](const RandomizeFinalMiniGame& r) { return !r.finalMiniGames.empty(); },
          "needs at least one final set-up (the list is empty): the run could never end");
}

// Needs a list that is not empty, which Start checks first; Start then uses the result as an index
// without another test.
int RandomizeFinalMiniGame::PickIndex() const {
  const int count = static_cast<int>(finalMiniGames.size());
  if (!test) return engine::Random::Range(0, count);
  // With three set-ups, a `testIndex` of 2 is used as it is, while 3 leads to the warning and a
  // random pick.
  if (testIndex >= 0 && testIndex < count) return testIndex;
  // A developer's index past the list must not leave the level without a wall to win on.
  engine::Debug::Warn("finish", "testIndex " + std::to_string(testIndex) + " of " +
                                    gameObject()->name() + " is outside its " +
                                    std::to_string(count) + " final set-ups; picking at random");
  return engine::Random::Range(0, count);
}

void RandomizeFinalMiniGame::Start() {
  if (finalMiniGames.empty()) {
    engine::Debug::Warn("finish", gameObject()->name() + " has no final set-ups to pick from");
    return;
  }
  picked = PickIndex();
  const FinalMiniGames& setUp = finalMiniGames[picked];
  if (setUp.target) setUp.target->SetActive(true);
  // The target is already active here, so a missing arrow costs only its placement.
  if (!aimArrow) return;
  aimArrow->node().SetLocalPosition(setUp.aimArrowPosition);
  aimArrow->SetMinMax(setUp.minY, setUp.maxY);
}

}  // namespace game
