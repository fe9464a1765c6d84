// The obstacle templates a level is built from: each loads and does its job on what flies into
// it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/render/material.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/case_name.h"

namespace game::test {
namespace {

// One template, the ball sent at it and what must be true afterwards. The test builds the same
// scene around every template, so a row differs only in the ball's layer and path and in its
// check.
struct TemplateCase {
  const char* file;
  int layer;    // of the ball flown into it
  float ballX;  // where the ball crosses
  // At 5 the ball passes high overhead; the rows that use it check what the template does without
  // being hit.
  float ballHeight;
  // Runs once, after the 1.5 s of play, and gets the world so that it can look up objects by name.
  std::function<void(GameWorld&)> check;
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.file; }

class ObstacleTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ObstacleTemplate, LoadsAndActsOnWhatFliesIntoIt) {
  const TemplateCase& c = GetParam();
  GameWorld game(engine::Time::kFixedDeltaTime);
  // The ball starts at z = -2 with speed 10 and no gravity, so it keeps its height, crosses z = 0
  // after about 0.2 s and leaves over a second for the effects to play out.
  game.Load(std::string(R"({"objects": [
    {"name": "Managers", "components": [{"type": "SaveLoadManager"}, {"type": "GameManager"},
      {"type": "MoneyManager"}]},
    {"name": "Obstacle", "template": "tpl:templates/)") +
            c.file + R"("},
    {"name": "Ball", "layer": )" +
            std::to_string(c.layer) + R"(, "position": [)" + std::to_string(c.ballX) + ", " +
            std::to_string(c.ballHeight) + R"(, -2], "components": [
      {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]},
      {"type": "SphereCollider", "radius": 0.2}]}]})");
  // Gives the managers a frame in the loaded scene before the game is started through
  // GameManager::instance.
  game.Frames(1);
  GameManager::instance->StartGame();
  game.RunFor(1.5);
  c.check(game);
}

// The layer matters: glass and wall are each hit by a ball on a layer of their own, the bomb,
// hazard and gem by one on layer 9.
INSTANTIATE_TEST_SUITE_P(
    Files, ObstacleTemplate,
    ::testing::Values(
        TemplateCase{"bomb.json", 9, 0.0f, 0.0f,
                     [](GameWorld&) {
                       EXPECT_EQ(engine::GameObject::Find("Obstacle"), nullptr) << "went off";
                     }},
        TemplateCase{"hazard.json", 9, 0.0f, 0.0f,
                     [](GameWorld&) {
                       EXPECT_EQ(GameManager::instance->CurrentGameState(),
                                 GameManager::GameState::GameOver);
                     }},
        TemplateCase{"gem.json", 9, 0.0f, 0.0f,
                     [](GameWorld&) { EXPECT_EQ(MoneyManager::instance->Money(), 6); }},
        TemplateCase{"glass_panel.json", 16, 0.0f, 0.0f,
                     [](GameWorld& game) {
                       // Breaking swaps the models: the whole pane is switched off and the shards
                       // are switched on.
                       EXPECT_FALSE(game.Find("Whole Glass")->activeSelf());
                       EXPECT_TRUE(game.Find("Shard 4")->activeSelf());
                     }},
        TemplateCase{"destructible_wall.json", 17, -1.5f, 0.5f,
                     [](GameWorld& game) {
                       EXPECT_FALSE(game.Find("Whole Wall")->activeSelf());
                       EXPECT_FALSE(game.Find("Piece 1.1")->activeSelf()) << "broken loose";
                       // The ball comes in at x = -1.5, y = 0.5, so only the pieces near that
                       // point may go; this one must remain.
                       EXPECT_TRUE(game.Find("Piece 0.3")->activeSelf()) << "out of reach";
                     }},
        TemplateCase{"armor_breaker.json", 0, 0.0f, 5.0f,
                     [](GameWorld& game) { EXPECT_NE(game.Find("Obstacle"), nullptr); }},
        TemplateCase{"treadmill.json", 0, 0.0f, 5.0f,
                     [](GameWorld&) {
                       std::string error;
                       // Looks the material up by its path, without the "mat:" prefix that scene
                       // data puts before it.
                       auto* belt =
                           engine::Assets::Get<engine::Material>("materials/treadmill.json", error);
                       // Stops this check before the null pointer is used below, and prints the
                       // reason the lookup gave.
                       ASSERT_NE(belt, nullptr) << error;
                       EXPECT_GT(belt->textureOffset().x, 0.0f);
                     }},
        TemplateCase{"moving_block.json", 0, 0.0f, 5.0f,
                     [](GameWorld& game) {
                       EXPECT_GT(game.Find("Block")->node().position().x, -3.0f)
                           << "set off after its wait";
                     }}),
    ::engine::test::PrintedName());

}  // namespace
}  // namespace game::test
