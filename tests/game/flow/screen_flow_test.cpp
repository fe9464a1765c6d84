// The ways out of a run (retry, next scene, wait-and-retry) and the result screens' texts.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/ui/text_label.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// The name goes to the object holding both managers, so Find("First") or Find("Second") tells
// which scene is loaded; everything else is the same in both. Coin1 and Coin2 start inactive, so
// showing them is a change a test can see.
std::string FlowScene(const std::string& name) {
  return R"({"objects": [
  {"name": ")" +
         name + R"(", "components": [
    {"type": "GameManager", "winMenu": "#win"},
    {"type": "UIManager", "coinRewardDisplay": "#reward/TextLabel", "placeDisplay": "#place/TextLabel",
     "winScreenCoinAnimation": ["#coin1", "#coin2"], "scorePopUpTemplate": "tpl:test/pop-up",
     "dummyDamageUI": "#damage", "jetpackUI": "#gauge"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "win", "name": "WinMenu", "children": [
      {"id": "reward", "name": "Reward", "components": [{"type": "TextLabel"}]},
      {"id": "coin1", "name": "Coin1", "active": false},
      {"id": "coin2", "name": "Coin2", "active": false}]},
    {"id": "place", "name": "Place", "components": [{"type": "TextLabel", "text": "?"}]},
    {"id": "damage", "name": "DamageUI"},
    {"id": "gauge", "name": "JetpackUI"},
    {"name": "Closed", "active": false, "children": [{"name": "Inner"}]}]}
]})";
}

// Each test gets a world of its own with a build list of two scenes, the first one open. The
// pointer `ui` belongs to that scene: once a test has caused a load it must go through
// UIManager::instance again.
class ScreenFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template goes in before the scenes, since both name it as tpl:test/pop-up.
    game.PutTemplate("test/pop-up", R"({"object": {"name": "PopUp"}})");
    first = game.WriteScene("first", FlowScene("First"));
    second = game.WriteScene("second", FlowScene("Second"));
    game.LoadBuildList({first, second});
    game.Frames(1);
    ui = UIManager::instance;
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `ui` without
    // checking it.
    ASSERT_NE(ui, nullptr);
  }
  engine::TextLabel* Label(const char* name) { return game.FindComponent<engine::TextLabel>(name); }

  GameWorld game;
  std::string first, second;
  UIManager* ui = nullptr;
};

TEST_F(ScreenFlowTest, RetryAfterAWinStartsTheSameSceneAfresh) {
  GameManager::instance->Win();
  // Checked so that the scale of 1 expected after the retry proves a reset, not a value that never
  // changed.
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  // The id is kept rather than the pointer: the reload replaces this manager, and a new one could
  // get the same address.
  const uint64_t before = GameManager::instance->instanceId();
  ui->Retry();
  game.Frames(2);
  EXPECT_NE(engine::GameObject::Find("First"), nullptr);
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_NE(GameManager::instance->instanceId(), before);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(game.engine().activeSceneBuildIndex(), 0);
}

TEST_F(ScreenFlowTest, NextLevelLoadsTheFollowingSceneAndStopsAtTheLast) {
  ui->NextLevel();
  game.Frames(2);
  EXPECT_EQ(game.engine().activeSceneBuildIndex(), 1);
  EXPECT_NE(engine::GameObject::Find("Second"), nullptr);
  // Counted after the first load, so the comparison below covers only the second call.
  const int loads = game.engine().sceneLoads();
  UIManager::instance->NextLevel();
  game.Frames(2);
  EXPECT_EQ(game.engine().sceneLoads(), loads);
  // The scene now open has index 1, so the next would be 1 + 1 = 2, while the list of two ends at
  // index 1.
  EXPECT_EQ(engine::Debug::CountCaptured("core: no scene has build index 2"), 1);
}

// The fixture is left out because it would put its scenes in a build list. Here the index is -1,
// and adding one to it would give 0, a valid-looking index; the test expects no load and a message
// instead.
TEST(ScreenFlowOutsideTheBuildList, RetryReloadsTheSceneByItsPathAndNextLevelStays) {
  GameWorld game;
  game.PutTemplate("test/pop-up", R"({"object": {"name": "PopUp"}})");
  const std::string path = game.WriteScene("loose", FlowScene("Loose"));
  ASSERT_TRUE(game.engine().LoadSceneNow(path));  // opened by its path, as with --scene
  game.Frames(1);
  ASSERT_EQ(game.engine().activeSceneBuildIndex(), -1);
  const uint64_t before = GameManager::instance->instanceId();
  const int loads = game.engine().sceneLoads();
  UIManager::instance->Retry();
  game.Frames(2);
  EXPECT_EQ(game.engine().sceneLoads(), loads + 1);
  EXPECT_EQ(game.engine().activeScenePath(), path);
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_NE(GameManager::instance->instanceId(), before);

  // The retry replaced the scene, so the manager is fetched anew.
  UIManager::instance->NextLevel();
  game.Frames(2);
  EXPECT_EQ(game.engine().sceneLoads(), loads + 1);
  EXPECT_EQ(engine::Debug::CountCaptured("game: UIManager: the scene " + path +
                                         " is not in the build list, so no scene follows it"),
            1);
}

TEST_F(ScreenFlowTest, WaitAndRetryShowsTheCoinsThenReloadsOnceAfterTwoRealSeconds) {
  GameManager::instance->Win();  // time frozen, as on the win screen
  ui->WaitAndRetryWithCoins();
  game.RunFor(0.5);
  // This press comes at 0.5 s, so a sequence of its own would be due at 2.5 s.
  ui->WaitAndRetryWithCoins();  // pressed twice
  EXPECT_NE(engine::GameObject::Find("Coin1"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Coin2"), nullptr);
  // Real time since the first press runs 0.5, then 1.9 (no load yet), 2.1 (reloaded) and 3.1 s,
  // which is past the 2.5 s of the second press.
  const int loads = game.engine().sceneLoads();
  game.RunFor(1.4);
  EXPECT_EQ(game.engine().sceneLoads(), loads) << "not before 2 s";
  game.RunFor(0.2);
  EXPECT_EQ(game.engine().sceneLoads(), loads + 1) << "the first sequence reloads";
  game.RunFor(1.0);
  EXPECT_EQ(game.engine().sceneLoads(), loads + 1) << "the second ended with its scene";
  // The fresh scene has its coins inactive again, and Find passes over inactive objects.
  EXPECT_EQ(engine::GameObject::Find("Coin1"), nullptr);
}

TEST_F(ScreenFlowTest, PlaceTexts) {
  // One label goes through all the cases in order, so at place 4 the empty text has to replace the
  // "3rd" left by the case before.
  const struct {
    int place;
    const char* text;
  } cases[] = {{1, "1st\nPLACE"}, {2, "2nd\nPLACE"}, {3, "3rd\nPLACE"}, {4, ""}, {0, ""}, {-1, ""}};
  for (const auto& c : cases) {
    ui->SetPlace(c.place);
    EXPECT_EQ(Label("Place")->text(), c.text) << c.place;
  }
}

TEST_F(ScreenFlowTest, CoinRewardTexts) {
  // 12345 / 1000 = 12.345, shown with one decimal as $12.3K; for a negative reward the sign stands
  // before the dollar.
  const struct {
    int reward;
    const char* text;
  } cases[] = {{0, "$0"}, {5, "$5"}, {12345, "$12.3K"}, {-3, "-$3"}};
  for (const auto& c : cases) {
    ui->SetCoinReward(c.reward);
    EXPECT_EQ(Label("Reward")->text(), c.text) << c.reward;
  }
}

TEST_F(ScreenFlowTest, ToggleMenuFlipsItsOwnFlagEvenUnderAnInactiveParent) {
  engine::GameObject* inner = nullptr;
  // Find would miss Inner because its parent is inactive, so the engine's whole object list is
  // searched; a slot in it may be null.
  for (engine::GameObject* o : game.engine().objects())
    if (o && o->name() == "Inner") inner = o;
  ASSERT_NE(inner, nullptr);
  // Inner's own flag starts true although it is inactive in the hierarchy. A toggle that read the
  // hierarchy's state would switch it on here and leave the flag true.
  ui->ToggleMenu(inner);
  EXPECT_FALSE(inner->activeSelf());
  ui->ToggleMenu(inner);
  EXPECT_TRUE(inner->activeSelf());
  EXPECT_FALSE(inner->activeInHierarchy());
}

TEST_F(ScreenFlowTest, ScorePopUpIsRemovedAfterTwoSecondsOfGameTime) {
  ui->Score();
  game.Frames(1);
  engine::GameObject* popUp = engine::GameObject::Find("PopUp");
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->node().position(), engine::Vec3(0.0f));
  EXPECT_EQ(popUp->node().parent(), nullptr);
  engine::Time::SetTimeScale(0.0f);
  // Longer than the pop-up's 2 s, so a removal on real time would show. Afterwards 1.9 s and then
  // 2.1 s of game time have passed since the freeze ended.
  game.RunFor(3.0);
  EXPECT_NE(engine::GameObject::Find("PopUp"), nullptr) << "game time is frozen";
  engine::Time::SetTimeScale(1.0f);
  game.RunFor(1.9);
  EXPECT_NE(engine::GameObject::Find("PopUp"), nullptr);
  game.RunFor(0.2);
  EXPECT_EQ(engine::GameObject::Find("PopUp"), nullptr);
}

TEST_F(ScreenFlowTest, DisableDummyUIHidesTheRaceInterface) {
  ui->DisableDummyUI();
  EXPECT_EQ(engine::GameObject::Find("DamageUI"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("JetpackUI"), nullptr);
}

TEST_F(ScreenFlowTest, LoadLevelWithoutACheckerSaysSoAndStays) {
  const int loads = game.engine().sceneLoads();
  // FlowScene has no ToLoadLevelChecker, so the chosen level could not outlive a reload, and none
  // is started.
  ui->LoadLevel(2);
  game.Frames(2);
  EXPECT_EQ(game.engine().sceneLoads(), loads);
  EXPECT_EQ(
      engine::Debug::CountCaptured(
          "game: UIManager: no ToLoadLevelChecker keeps the chosen level 2 across the reload"),
      1);
}

}  // namespace
}  // namespace game::test
