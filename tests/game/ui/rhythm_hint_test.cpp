// The first level's hint on the rhythm of taps: shown once, when a new player lies on the track
// or holds into an overheat, and never again after that.
#include "game/ui/rhythm_hint.h"

#include <gtest/gtest.h>

#include "engine/storage/settings_store.h"
#include "game/dev/run_setup.h"
#include "game/flow/game_manager.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

class RhythmHintTest : public ::testing::Test {
 protected:
  void Play(int level = 0) {
    ChooseLevel(level);
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    game.Tap(kOffInterface);
    game.Frames(1);
    ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
  }
  bool HintShown() { return engine::GameObject::Find("Rhythm Hint Panel") != nullptr; }
  // Runs until the hint shows or `seconds` have passed; the seconds it took.
  double UntilHint(double seconds) {
    double waited = 0.0;
    for (; waited < seconds && !HintShown(); waited += 1.0 / 60.0) game.Frames(1);
    return waited;
  }

  GameWorld game;
};

TEST_F(RhythmHintTest, APlayerLyingOnTheTrackSeesItOnceAfterTwoSeconds) {
  Play();
  EXPECT_FALSE(HintShown());
  const double waited = UntilHint(8.0);
  ASSERT_TRUE(HintShown()) << "the player never flew";
  EXPECT_GE(waited, 2.0) << "not before two seconds on the ground";
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("RhythmHintShown", 0), 1);
  game.RunFor(4.5);
  EXPECT_FALSE(HintShown()) << "it goes by itself";

  Play();
  UntilHint(5.0);
  EXPECT_FALSE(HintShown()) << "once for good";
}

TEST_F(RhythmHintTest, HoldingIntoAnOverheatShowsIt) {
  Play();
  game.PressAndHold(kOffInterface);
  UntilHint(4.0);
  EXPECT_TRUE(HintShown());
  Jetpack* jetpack = engine::GameObject::FindWithTag("Player")->GetComponent<Jetpack>();
  EXPECT_TRUE(jetpack->HasOverheated()) << "it came with the overheat, in the air";
  game.Release(kOffInterface);
}

TEST_F(RhythmHintTest, LaterLevelsAndTheStartScreenNeverShowIt) {
  ChooseLevel(0);
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  game.RunFor(4.0);
  EXPECT_FALSE(HintShown()) << "before the race";
  Play(1);
  UntilHint(5.0);
  EXPECT_FALSE(HintShown()) << "level 2";
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("RhythmHintShown", 0), 0);
}

}  // namespace
}  // namespace game::test
