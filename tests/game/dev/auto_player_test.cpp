// The built-in player: it starts the game with a tap beside the menu, presses the win menu's
// next button where it is drawn, sees what is in the way ahead, and wins the race sample, all
// through the input path.
#include "game/dev/auto_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/dev/run_setup.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/services/save_load_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/case_name.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

using State = GameManager::GameState;

// A start menu whose button covers the middle of the window and stores the next level when
// pressed; a win menu with a claim button and a next button that does the same.
const char* kMenus = R"({"objects": [
  {"id": "managers", "name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "GameManager", "startMenu": "#start", "inGameMenu": "#ingame", "winMenu": "#win",
     "gameOverMenu": "#over"},
    {"type": "LevelManager", "levels": ["tpl:test/layout"]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "start", "name": "StartMenu", "children": [
      {"name": "Shop Button", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "#managers/LevelManager", "action": "NextLevel"}]}]}]},
    {"id": "ingame", "name": "InGameMenu"},
    {"id": "win", "name": "WinMenu", "children": [
      {"name": "Claim Button", "position": [0, 300, 0], "components": [
        {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Next Button", "position": [0, -300, 0], "components": [
        {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "#managers/LevelManager", "action": "NextLevel"}]}]}]},
    {"id": "over", "name": "GameOverMenu"}]}
]})";

// Both buttons run the same NextLevel action, so the stored level tells these tests whether a
// press landed on a button: it stays 0 after a tap beside the shop button and becomes 1 after the
// next button. The tests never send input themselves; they only let time run with the player
// added.
class AutoPlayerMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is a static setting that no GameWorld owns, so the tests that play through input set it
    // themselves instead of relying on what ran before.
    engine::Input::SetTouchSupported(false);
    // The scene's LevelManager lists tpl:test/layout, so the template is put in place before the
    // scene loads. An empty object is enough, as no race is flown here.
    game.PutTemplate("test/layout", R"({"object": {"name": "Layout"}})");
    game.Load(kMenus);
    game.Frames(1);
    // A fatal failure in SetUp keeps the test body from running, and the bodies use this pointer
    // unchecked.
    ASSERT_NE(GameManager::instance, nullptr);
    AddAutoPlayer(false, 1);
  }

  // Reads with 0 as the fallback, so "nothing stored" and "level 0 stored" look the same here. The
  // scene must be loaded first, since SaveLoadManager::instance is used unchecked.
  int StoredLevel() const { return SaveLoadManager::instance->Load("Level", 0); }

  GameWorld game;
};

// The state shows that a tap arrived, the stored level shows where: the 400 by 400 button fills
// the middle, and hitting it would have run NextLevel.
TEST_F(AutoPlayerMenus, StartsTheGameWithATapBesideTheMenu) {
  game.RunFor(1.0);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), State::Play);
  EXPECT_EQ(StoredLevel(), 0) << "the tap went to the shop button";
}

TEST_F(AutoPlayerMenus, AfterAWinPressesTheNextButtonWhereItIsDrawn) {
  game.RunFor(1.0);
  GameManager::instance->Win();
  // The press has to come while the game's clock stands still. If the player counted its wait in
  // scaled time, it would never press, so this makes sure the win really stopped the clock.
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  game.RunFor(3.0);
  // The claim button at y 300 has no onClick, so pressing it instead of the one at y -300 would
  // leave this at 0.
  EXPECT_EQ(StoredLevel(), 1) << "the next button's action did not run";
}

// The shop open over the whole window at start, with a close button.
const char* kShopOpen = R"({"objects": [
  {"id": "managers", "name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "GameManager", "startMenu": "#start", "inGameMenu": "#ingame", "winMenu": "#win",
     "gameOverMenu": "#over"},
    {"type": "UIManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "start", "name": "StartMenu"},
    {"id": "shop", "name": "Shop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}],
     "children": [
      {"name": "Close Button", "position": [0, 700, 0], "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "#managers/UIManager", "action": "ToggleMenu", "arg": "#shop"}]}]}]},
    {"id": "ingame", "name": "InGameMenu"},
    {"id": "win", "name": "WinMenu"},
    {"id": "over", "name": "GameOverMenu"}]}
]})";

// The shop's anchors run from 0 to 1, so its image leaves no free spot for the starting tap. The
// player must first find the close button and only then tap to start, which is why the state is
// looked at twice: after 0.6 s and after 2.6 s.
TEST(AutoPlayerCoveredScreen, LeavesAMenuOverTheWholeScreenThroughItsButtonThenStarts) {
  engine::Input::SetTouchSupported(false);
  GameWorld game;
  game.Load(kShopOpen);
  game.Frames(1);
  AddAutoPlayer(false, 1);
  game.RunFor(0.6);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), State::Start)
      << "a tap on the shop's panel started the game";
  game.RunFor(2.0);
  // Find no longer returning the shop is taken as the sign that ToggleMenu has closed it.
  EXPECT_FALSE(engine::GameObject::Find("Shop")) << "the close button was not pressed";
  EXPECT_EQ(GameManager::instance->CurrentGameState(), State::Play);
}

// Obstacles 6 m ahead of five lanes (x -6, -3, 0, 3, 6): a glass panel, a plain block, an armor
// breaker on the ground, a gem and a deadly hazard, each at its height.
const char* kLanes = R"({"objects": [
  {"name": "Glass", "position": [-6, 3, 6], "components": [
    {"type": "BoxCollider", "size": [1.5, 1.5, 0.2], "isTrigger": true}, {"type": "GlassPanel"}]},
  {"name": "Block", "position": [-3, 3, 6], "components": [
    {"type": "BoxCollider", "size": [1.5, 1.5, 1]}]},
  {"name": "Breaker", "position": [0, 1, 6], "components": [
    {"type": "BoxCollider", "size": [1.5, 2, 1]}, {"type": "ArmorDestructor"}]},
  {"name": "Gem", "position": [3, 3, 6], "components": [
    {"type": "BoxCollider", "size": [1.5, 1.5, 1.5], "isTrigger": true}, {"type": "Gem"}]},
  {"name": "Hazard", "position": [6, 3, 6], "components": [
    {"type": "BoxCollider", "size": [1.5, 1.5, 1], "isTrigger": true}, {"type": "Hazard"}]}
]})";

struct Lane {
  float x;
  // The height looked at, which decides between lanes with the same x: the block spans y 2.25 to
  // 3.75, so 3 meets it and 6 passes over; the breaker spans 0 to 2, so 1 meets it and 4 passes
  // over.
  float height;
  bool blocked;
  const char* what;
};
// gtest finds this by argument-dependent lookup, so it must stay in Lane's namespace; otherwise a
// failing case is printed as raw bytes.
void PrintTo(const Lane& c, std::ostream* os) { *os << c.what; }

class AutoPlayerLookAhead : public ::testing::TestWithParam<Lane> {};

TEST_P(AutoPlayerLookAhead, SeesWhatIsInTheWay) {
  GameWorld game;
  game.Load(kLanes);
  game.Frames(1);
  AutoPlayer* player = AddAutoPlayer(false, 1);
  const Lane& lane = GetParam();
  EXPECT_EQ(player->BlockedAhead({lane.x, 0.0f, 0.0f}, lane.height, 10.0f), lane.blocked)
      << lane.what;
  // The nearest face of all is the gem's, at 6 - 0.75 = 5.25 m, so a 4 m look must come back clear
  // in every lane, whatever stands there.
  EXPECT_FALSE(player->BlockedAhead({lane.x, 0.0f, 0.0f}, lane.height, 4.0f))
      << lane.what << " is 6 m ahead, beyond a 4 m look";
}

// Glass, gem and hazard are all triggers, yet only the hazard blocks: the answer has to come from
// what the object is, not from isTrigger.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoPlayerLookAhead,
    ::testing::Values(Lane{-6, 3, false, "glass breaks when flown through"},
                      Lane{-3, 3, true, "a solid block"}, Lane{-3, 6, false, "over the block"},
                      Lane{0, 1, true, "an armor breaker"}, Lane{0, 4, false, "over the breaker"},
                      Lane{3, 3, false, "a gem pays"}, Lane{6, 3, true, "a deadly hazard"}),
    ::engine::test::PrintedName());

TEST(AutoPlayerLookAheadTarget, ClimbsOverWhatStandsOnTheGroundAhead) {
  GameWorld game;
  game.Load(kLanes);
  game.Frames(1);
  AutoPlayer* player = AddAutoPlayer(false, 1);
  // Flying at 1 m towards the breaker at 6 m: it aims above the breaker's top (2 m) with room
  // for the body.
  const float target = player->TargetHeight({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, 6.0f);
  EXPECT_GT(target, 2.5f);
  // Being above 2.5 m is not enough by itself: the look that reported the breaker at 1 m must also
  // find the chosen height clear.
  EXPECT_FALSE(player->BlockedAhead({0.0f, 1.0f, 0.0f}, target, 10.0f));
}

// The race sample as a player meets it, without its scripted presses.
std::string RaceSampleWithoutScript() {
  nlohmann::json scene = nlohmann::json::parse(
      engine::test::ReadTextFile(engine::test::SourcePath("assets/samples/race.json")));
  for (nlohmann::json& object : scene["objects"]) {
    // On a non-const object, operator[] with a missing key inserts it, so objects without
    // components are skipped to stay as they were.
    if (!object.contains("components")) continue;
    nlohmann::json kept = nlohmann::json::array();
    // A component without a type falls back to "" and is kept. Only the scene's top-level objects
    // are filtered; children are not searched.
    for (const nlohmann::json& c : object["components"])
      if (c.value("type", "") != "ScriptedInput") kept.push_back(c);
    object["components"] = kept;
  }
  return scene.dump();
}

TEST(AutoPlayerRace, WinsTheRaceSampleThroughTheInputPathAlone) {
  engine::Input::SetTouchSupported(false);
  GameWorld game;
  game.Load(RaceSampleWithoutScript());
  game.Frames(1);
  AutoPlayer* player = AddAutoPlayer(false, 1);
  // Runs in steps of one second, 90 at most, and stops early only on a win; a game over uses up
  // the remaining steps and then fails the assertion below.
  for (int i = 0; i < 90 && GameManager::instance->CurrentGameState() != State::Win; ++i)
    game.RunFor(1.0);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), State::Win);
  engine::Report report;
  player->WriteReport(report);
  const auto& autoplay = report.sections().at("autoplay");
  // at throws on a missing entry and std::get on another stored type, so a renamed or retyped
  // report value fails the test too.
  EXPECT_GT(std::get<double>(autoplay.at("flightSeconds")), 0.0);
  EXPECT_GE(std::get<long long>(autoplay.at("armorAtFinish")), 1);
  EXPECT_GT(std::get<long long>(autoplay.at("presses")), 2) << "a start, a hold and a shot";
}

}  // namespace
}  // namespace game::test
