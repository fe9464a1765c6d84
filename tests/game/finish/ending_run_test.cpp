// A whole ending played through the input path: the tap that starts the race, the player's
// flight into the finish line, the ending, the tap that shoots, the section hit in the picked
// set-up, the win and its reward.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/finish_line.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// One set-up's wall: a single section of `multiplier` across the line of fire at z 40.
std::string SetUp(const std::string& id, int multiplier) {
  // The opening of each id comes from `id`: "high" gives the root "high", the wall "highWall" and
  // the section "highSection", and the section's reference "#highWall/MultiplierWall" leads back
  // to its own wall. The root starts inactive, so a wall comes into play only once its set-up is
  // switched on. The text ends in a comma, so another object has to follow it in the list.
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": false, "children": [
    {"id": ")" +
         id + R"(Wall", "name": ")" + id + R"(Wall", "components": [{"type": "MultiplierWall"}],
     "children": [{"name": ")" +
         id + R"(Section", "layer": 12, "position": [0, 0, 40], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 1]},
       {"type": "MultiplierWallSection", "multiplier": )" +
         std::to_string(multiplier) + R"(, "multiplierWall": "#)" + id +
         R"(Wall/MultiplierWall"}]}]}]},)";
}

// The numbers are chosen so that the hip needs no steering: it starts at z 0 with velocity 10 and
// no gravity, and the finish box, 1 deep at z 10, begins at 9.5. With its radius of 0.3 the hip
// touches the box at z 9.2, after about 0.92 s of flight. The hip's layer 9 has to equal the
// line's `playerLayer`. `testIndex` 1 fixes the choice on the second entry, "#high", whose section
// pays 10 and not 3. The closing "End" object takes up the comma left by the last `SetUp`.
const std::string kRunScene = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager", "winMenu": "#win"},
    {"type": "GameplayLoop", "jetpack": "#player/Jetpack"},
    {"type": "LevelManager", "testing": true, "testLevel": 0},
    {"type": "MoneyManager"},
    {"type": "UIManager", "placeDisplay": "#place/TextLabel", "coinRewardDisplay": "#reward/TextLabel"},
    {"type": "AnalyticsManager"},
    {"type": "RandomizeFinalMiniGame", "aimArrow": "#arrow/AimArrow", "test": true, "testIndex": 1,
     "finalMiniGames": [
       {"target": "#low", "aimArrowPosition": [0, 0, 30], "minY": 0, "maxY": 0},
       {"target": "#high", "aimArrowPosition": [0, 0, 30], "minY": 0, "maxY": 0}]}]},
  {"name": "Camera", "components": [{"type": "CameraController", "target": "#player",
    "offsets": [{"yOffset": 1}, {"yOffset": 2}, {"yOffset": 3}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "place", "name": "Place", "components": [{"type": "TextLabel"}]},
    {"id": "win", "name": "WinMenu", "active": false, "children": [
      {"id": "reward", "name": "Reward", "components": [{"type": "TextLabel"}]}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "layer": 9, "components": [
    {"type": "Jetpack", "bones": ["#hip/Rigidbody"], "midSpine": "#hip/Rigidbody"}], "children": [
    {"id": "hip", "name": "Hip", "tag": "Hip", "layer": 9, "components": [
      {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]},
      {"type": "SphereCollider", "radius": 0.3}]}]},
  {"name": "Finish", "position": [0, 0, 10], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [20, 20, 1]},
    {"type": "FinishLine", "playerLayer": 9, "centerAt": "#center", "centerRagdollTime": 0.2,
     "fallInWaitTime": 0.1, "riseCannonPlatformLength": 0.2}]},
  {"id": "center", "name": "Center", "position": [0, 0, 14]},
  {"name": "Platform", "tag": "Ending", "children": [{"name": "CannonSpot", "position": [0, 0, 20]}]},
  {"id": "barrel", "name": "Barrel", "position": [0, 0, 20]},
  {"id": "arrow", "name": "Arrow", "tag": "AimArrow", "components": [
    {"type": "AimArrow", "cannon": "#barrel", "shootForce": 10}]},
  )" + SetUp("low", 3) + SetUp("high", 10) +
                              R"(
  {"name": "End"}
]})";

TEST(EndingRun, FromTheFirstTapToTheRewardOfTheSectionHit) {
  GameWorld game;
  game.Load(kRunScene);
  game.Frames(1);
  // The reward is checked as a difference, so the test holds whatever balance the manager starts
  // with.
  const int before = MoneyManager::instance->Money();
  game.Tap(kOffInterface);
  game.Frames(1);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);

  auto* finish = game.FindComponent<FinishLine>("Finish");
  auto* arrow = game.FindComponent<AimArrow>("Arrow");
  // Leaves a margin over the 0.92 s of flight. There are no bots in the scene, so the place is the
  // first.
  game.RunFor(1.5);
  ASSERT_TRUE(finish->IsTriggered()) << "the hip flew into the finish line";
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Place")->text(), "1st\nPLACE");
  // Entry at about 0.92 s plus 1.1 s of ending puts the aim near 2.0 s, inside the 2.5 s run so
  // far.
  game.RunFor(1.0);
  ASSERT_TRUE(arrow->IsAiming()) << "1.1 s after the entry";

  game.Tap(kOffInterface);
  game.Frames(1);
  EXPECT_FALSE(arrow->IsAiming());
  game.RunFor(2.5);
  // Stops the test here if no wall is active, as the next lines dereference the instance. The name
  // then proves that the switched-on set-up is the second.
  ASSERT_NE(MultiplierWall::instance, nullptr);
  EXPECT_EQ(MultiplierWall::instance->gameObject()->name(), "highWall");
  EXPECT_TRUE(MultiplierWall::instance->IsHit());
  EXPECT_EQ(engine::Debug::CountCaptured("Multiplier x10"), 1);
  // The win follows the hit by one second, so it is due within this run even if the hit came at
  // the end of the last one.
  game.RunFor(1.0);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
  EXPECT_EQ(MoneyManager::instance->Money(), before + 10);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Reward")->text(), "$10");

  // Flushed before reading, so that events still waiting are sent. The size is asserted because
  // index 1 is read next.
  engine::AnalyticsClient::Current().Flush();
  const std::vector<nlohmann::json> events = game.DeliveredEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["event"], "level_finish");
  EXPECT_EQ(events[1]["params"]["result"], "win");
}

}  // namespace
}  // namespace game::test
