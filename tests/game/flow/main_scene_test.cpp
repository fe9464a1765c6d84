// The game's main scene, played headless: it loads, a tap starts the race, the developer win pays
// the wall's multiplier, "next level" plays the next layout, the menus open, and the run report
// tells the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/level_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/program_run.h"

namespace game::test {
namespace {

class MainScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
  }
  void Click(const char* button) {
    engine::Button* b = game.FindComponent<engine::Button>(button);
    ASSERT_NE(b, nullptr) << button;
    b->Click();
  }
  engine::Report::Value Reported(const std::string& key) {
    engine::Report report;
    game.engine().WriteReport(report);
    return report.sections().at("game").at(key);
  }

  GameWorld game;
};

TEST_F(MainScene, ATapStartsTheRaceAndTheDeveloperWinPaysTheWall) {
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start);
  EXPECT_NE(engine::GameObject::Find("Level 1 Layout"), nullptr);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Level Counter")->text(), "Level 1");
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Money")->text(), "5");

  game.Tap(kOffInterface);
  game.Frames(1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Game);
  EXPECT_EQ(std::get<std::string>(Reported("state")), "Play");
  EXPECT_EQ(std::get<std::string>(Reported("gameplayState")), "Game");

  game.Tap(kOffInterface, 1);
  game.Frames(1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Coin Reward")->text(), "$1");
  EXPECT_EQ(MoneyManager::instance->Money(), 6);
  EXPECT_EQ(std::get<long long>(Reported("money")), 6);
  EXPECT_EQ(std::get<long long>(Reported("lastReward")), 1);
  EXPECT_EQ(std::get<long long>(Reported("level")), 0);
  EXPECT_EQ(std::get<long long>(Reported("coins")), 0);
}

TEST_F(MainScene, NextLevelPlaysTheNextLayout) {
  GameManager::instance->Win();
  Click("Next Button");
  game.Frames(2);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start);
  EXPECT_NE(engine::GameObject::Find("Level 2 Layout"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Level 1 Layout"), nullptr);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Level Counter")->text(), "Level 2");
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("ReachedLevel", 0), 1);
}

TEST_F(MainScene, TheMenusOpenAndClose) {
  // A real tap on the shop button opens the shop and does not start the race.
  game.Tap(game.FindComponent<engine::RectTransform>("Shop Button")->screenPosition());
  game.Frames(1);
  EXPECT_NE(engine::GameObject::Find("Shop"), nullptr);
  Click("Close Shop");
  for (const auto& [open, menu, close] :
       {std::tuple{"Level Select Button", "Level Select", "Close Levels"},
        std::tuple{"Shop Button", "Shop", "Close Shop"}}) {
    Click(open);
    EXPECT_NE(engine::GameObject::Find(menu), nullptr) << menu;
    Click(close);
    EXPECT_EQ(engine::GameObject::Find(menu), nullptr) << menu;
  }
  Click("Gear");
  EXPECT_NE(engine::GameObject::Find("Sound Button"), nullptr);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start)
      << "pressing the menus does not start the race";
}

TEST_F(MainScene, TheLevelSelectPlaysAReachedLevel) {
  engine::SettingsStore::Current().SetInt("ReachedLevel", 2);
  Click("Level Select Button");
  Click("Level 3");
  game.Frames(2);
  EXPECT_NE(engine::GameObject::Find("Level 3 Layout"), nullptr);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Level Counter")->text(), "Level 3");
}

TEST_F(MainScene, ItRunsSixHundredFramesWithoutAComplaint) {
  engine::Debug::ClearCaptured();
  game.Frames(600);
  for (const std::string& line : engine::Debug::Captured())
    EXPECT_EQ(line.find("game:"), std::string::npos) << line;
}

// A quick tap whose press and release fall in one frame, on the button that closes a panel:
// the panel is gone when the game looks at the tap, and the race must still not start.
struct ClosingTap {
  const char* panel;
  const char* close;
  bool touch;
};

class ClosingTapTable : public MainScene, public ::testing::WithParamInterface<ClosingTap> {};

TEST_P(ClosingTapTable, ClosesThePanelWithoutStartingTheRace) {
  const ClosingTap& c = GetParam();
  engine::Input::SetTouchSupported(c.touch);
  game.Find(c.panel)->SetActive(true);
  game.Frames(1);
  const engine::Vec2 at = game.FindComponent<engine::RectTransform>(c.close)->screenPosition();
  if (c.touch) {
    engine::Input::Queue(engine::InputEvent::TouchDown(5, at));
    engine::Input::Queue(engine::InputEvent::TouchUp(5, at));
  } else {
    game.Tap(at);
  }
  game.Frames(1);
  EXPECT_EQ(engine::GameObject::Find(c.panel), nullptr) << c.panel << " stays open";
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start)
      << "the tap on " << c.close << " started the race";
  game.Tap(kOffInterface);
  game.Frames(1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play)
      << "the next tap off the interface starts it";
}

INSTANTIATE_TEST_SUITE_P(Panels, ClosingTapTable,
                         ::testing::Values(ClosingTap{"Shop", "Close Shop", false},
                                           ClosingTap{"Shop", "Close Shop", true},
                                           ClosingTap{"Level Select", "Close Levels", false},
                                           ClosingTap{"Level Select", "Close Levels", true},
                                           ClosingTap{"Offline Earnings", "Take Reward", false},
                                           ClosingTap{"Offline Earnings", "Take Reward", true}),
                         [](const ::testing::TestParamInfo<ClosingTap>& info) {
                           std::string name = std::string(info.param.close) +
                                              (info.param.touch ? "ByTouch" : "ByMouse");
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

// The program itself, as a player would run it: a tap, then the developer win, in a recorded input.
TEST(MainSceneProgram, ReportsTheGameAfterARunFromTheCommandLine) {
  const std::string dir = engine::test::MakeTempDir("main-scene-run");
  std::ofstream(dir + "/input.txt") << "30 pointer-down 0 4 4\n31 pointer-up 0 4 4\n"
                                       "90 pointer-down 1 4 4\n91 pointer-up 1 4 4\n";
  const engine::test::ProgramRun run = engine::test::RunOverheat(
      "--headless --quiet --max-frames 600 --assets " + engine::test::SourcePath("assets") +
      " --data-dir " + dir + " --replay " + dir + "/input.txt --report " + dir + "/r.json");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(dir + "/r.json");
  const nlohmann::json report = nlohmann::json::parse(in);
  const nlohmann::json& g = report.at("game");
  EXPECT_EQ(g.at("state"), "Win");
  EXPECT_EQ(g.at("gameplayState"), "Game");
  EXPECT_EQ(g.at("level"), 0);
  EXPECT_EQ(g.at("money"), 6);
  EXPECT_EQ(g.at("coins"), 0);
  EXPECT_EQ(g.at("lastReward"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::test
