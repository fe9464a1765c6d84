// The game-over screen says why the run ended and how far the player got, beside the best run
// of the level, which it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/flow/game_manager.h"
#include "game/obstacles/hazard.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

class GameOverScreenTest : public ::testing::Test {
 protected:
  // The bots draw from the game's shared sequence, which the clock seeds: seeded here, every run
  // of the test flies the same race.
  void SetUp() override { engine::Random::Seed(1); }

  // The main scene's race, lost to a deadly wall across the track some way after the start.
  void LoseAt(float wallZ) {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_LT(wallZ + 0.25f, LevelsFirstDeadlyZ()) << "a race may end there, before the wall";
    game.Load(R"({"objects": [{"name": "Test Wall", "position": [0, 1, )" + std::to_string(wallZ) +
              R"(], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [12, 30, 0.5]},
      {"type": "Hazard", "playerLayer": 9, "gameOverReason": "Flew into the wall"}]}]})");
    game.Tap(kOffInterface);
    game.Frames(1);
    game.PressAndHold(kOffInterface);
    for (int i = 0; i < 1200 && State() == GameManager::GameState::Play; ++i) {
      // Short bursts, as a player flies, so the jetpack never locks on the way.
      if (i % 30 == 0) game.PressAndHold(kOffInterface);
      if (i % 30 == 18) game.Release(kOffInterface);
      game.Frames(1);
    }
    game.Release(kOffInterface);
    ASSERT_EQ(State(), GameManager::GameState::GameOver);
    game.Frames(2);
    ASSERT_EQ(Text("Game Over Reason"), "Flew into the wall") << "the run ended before the wall";
  }
  // Where the level's own deadly ground nearest the start begins (the first level's lava strip):
  // some races come down in it on the way to a wall past it.
  float LevelsFirstDeadlyZ() {
    float nearest = std::numeric_limits<float>::max();
    for (engine::GameObject* o : game.engine().objects()) {
      if (!o || !o->GetComponent<Hazard>()) continue;
      const auto* box = o->GetComponent<engine::BoxCollider>();
      const float halfDepth = box ? 0.5f * box->size().z * o->node().lossyScale().z : 0.0f;
      nearest = std::min(nearest, o->node().position().z - halfDepth);
    }
    return nearest;
  }
  GameManager::GameState State() { return GameManager::instance->CurrentGameState(); }
  std::string Text(const std::string& name) {
    return game.FindComponent<engine::TextLabel>(name)->text();
  }
  float MarkerX(const std::string& name) {
    return game.FindComponent<engine::RectTransform>(name)->anchoredPosition().x;
  }
  int Percent() { return std::stoi(Text("Game Over Distance")); }

  GameWorld game;
};

TEST_F(GameOverScreenTest, SaysWhyAndHowFarAndKeepsTheBestOfTheLevel) {
  ASSERT_NO_FATAL_FAILURE(LoseAt(42.0f));
  const int first = Percent();
  EXPECT_GT(first, 5);
  EXPECT_LT(first, 50);
  EXPECT_NE(Text("Game Over Distance").find("your first try"), std::string::npos)
      << Text("Game Over Distance");
  EXPECT_EQ(engine::GameObject::Find("Game Over Best"), nullptr) << "no best before the first";
  EXPECT_NEAR(game.FindComponent<engine::Image>("Game Over Fill")->fillAmount(), first / 100.0f,
              0.001f);
  EXPECT_NEAR(MarkerX("Game Over Reached"), -370.0f + 7.4f * first, 0.01f);
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("BestProgress0", -1), first);

  ASSERT_NO_FATAL_FAILURE(LoseAt(25.0f));  // not as far this time
  const int second = Percent();
  EXPECT_LT(second, first);
  EXPECT_NE(Text("Game Over Distance").find("best " + std::to_string(first) + "%"),
            std::string::npos)
      << Text("Game Over Distance");
  ASSERT_NE(engine::GameObject::Find("Game Over Best"), nullptr);
  EXPECT_NEAR(MarkerX("Game Over Best"), -370.0f + 7.4f * first, 0.01f);
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("BestProgress0", -1), first) << "kept";

  ASSERT_NO_FATAL_FAILURE(LoseAt(54.0f));  // further than ever
  EXPECT_GT(Percent(), first);
  EXPECT_NE(Text("Game Over Distance").find("a new best!"), std::string::npos);
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("BestProgress0", -1), Percent());
}

}  // namespace
}  // namespace game::test
