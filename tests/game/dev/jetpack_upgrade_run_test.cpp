// The jetpack upgrade in a whole race: ten levels of it bring the built-in player to the finish
// of the eighth level sooner than the first level does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/storage/settings_store.h"
#include "game/dev/run_setup.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

constexpr int kEighthLevel = 7;
constexpr uint64_t kSeed = 1;
constexpr int kMostFrames = 6000;  // the eighth level's race with its finish takes under 4,000

// The built-in player's flight time to the finish of the eighth level with the jetpack upgrade
// at `upgradeLevel`; -1 when the race has no result within kMostFrames.
double FlightSeconds(int upgradeLevel) {
  GameWorld game(1.0 / 60.0);
  engine::SettingsStore::Current().SetInt("Upgrade2", upgradeLevel);
  engine::Random::Seed(kSeed);
  AddAutoPlayer(false, kSeed);
  ChooseLevel(kEighthLevel, false);
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  for (int frame = 0; frame < kMostFrames; ++frame) {
    game.Frames(1);
    const GameManager::GameState state = GameManager::instance->CurrentGameState();
    if (state != GameManager::GameState::Win && state != GameManager::GameState::GameOver) continue;
    engine::Report report;
    game.engine().WriteReport(report);
    return std::get<double>(report.sections().at("autoplay").at("flightSeconds"));
  }
  return -1.0;
}

TEST(JetpackUpgradeRun, TenLevelsFlyTheEighthLevelAtLeastFivePercentFaster) {
  const double first = FlightSeconds(1);
  const double tenth = FlightSeconds(10);
  ASSERT_GT(first, 0.0) << "the race at upgrade level 1 reached its finish";
  ASSERT_GT(tenth, 0.0) << "the race at upgrade level 10 reached its finish";
  EXPECT_LT(tenth, first * 0.95) << "level 1: " << first << " s, level 10: " << tenth << " s";
}

}  // namespace
}  // namespace game::test
