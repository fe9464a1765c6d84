// The game's main scene, played headless: it loads, a tap starts the race, the developer win pays
// the wall's multiplier, "next level" plays the next layout, the menus open, and the run report
// tells the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/finish_line.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/level_manager.h"
#include "game/obstacles/gem.h"
#include "game/player/bot_ai.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"
#include "tests/game/support/game_world.h"
#include "tests/support/program_run.h"

namespace game::test {
namespace {

// Flies the race as a fair player: half a second of thrust, half a second of rest, until the
// finish line or as long as a race takes at most. The number of bursts flown.
int FlyToTheFinish(GameWorld& game, const FinishLine& finish) {
  int bursts = 0;
  for (; bursts < 70 && !finish.IsTriggered(); ++bursts) {
    game.PressAndHold(kOffInterface);
    game.Frames(30);
    game.Release(kOffInterface);
    game.Frames(30);
  }
  return bursts;
}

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
  // The money the gems paid so far (each pays one).
  int GemsTaken() {
    int taken = 0;
    for (engine::GameObject* o : game.engine().objects())
      if (Gem* gem = o ? o->GetComponent<Gem>() : nullptr; gem && gem->IsCollected()) ++taken;
    return taken;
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
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Money")->text(), "$5");

  game.Tap(kOffInterface);
  game.Frames(1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Game);
  EXPECT_EQ(std::get<std::string>(Reported("state")), "Play");
  EXPECT_EQ(std::get<std::string>(Reported("gameplayState")), "Game");

  engine::Input::SetDeveloperShortcuts(true);

  game.Tap(kOffInterface, 1);
  game.Frames(1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  game.RunFor(3.0);  // the win screen tells the reward
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Coin Reward")->text(), "$1");
  EXPECT_EQ(MoneyManager::instance->Money(), 6);
  EXPECT_EQ(std::get<long long>(Reported("money")), 6);
  EXPECT_EQ(std::get<long long>(Reported("lastReward")), 1);
  EXPECT_EQ(std::get<long long>(Reported("level")), 0);
  EXPECT_EQ(std::get<long long>(Reported("coins")), 0);
}

// A whole level as a player plays it, through presses and releases only: the tap that starts,
// the race flown in bursts of thrust, the finish line's ending, the tap that shoots, the wall's
// multiplier paid, and the next button that loads level 2.
TEST_F(MainScene, ARaceFlownInBurstsEndsInTheWallsRewardAndTheNextLevel) {
  auto* finish = game.FindComponent<FinishLine>("Finish Line");
  auto* arrow = game.FindComponent<AimArrow>("Aim Arrow");
  ASSERT_NE(finish, nullptr);
  ASSERT_NE(arrow, nullptr);
  const int before = MoneyManager::instance->Money();
  game.Tap(kOffInterface);
  game.Frames(1);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);

  const int bursts = FlyToTheFinish(game, *finish);
  ASSERT_TRUE(finish->IsTriggered()) << "the player reaches the finish line, not: "
                                     << GameStateName(GameManager::instance->CurrentGameState())
                                     << " " << GameManager::instance->GameOverReason();
  EXPECT_GE(bursts, 30) << "the race lasts half a minute or more";
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Ending);
  EXPECT_NE(game.FindComponent<engine::TextLabel>("Place")->text().find("PLACE"),
            std::string::npos);

  game.RunFor(4.0);
  ASSERT_TRUE(arrow->IsAiming()) << "the platform has risen and the aim swings";
  EXPECT_TRUE(engine::GameObject::Find("Tap To Shoot")) << "the hint shows while aiming";
  game.Tap(kOffInterface);
  game.Frames(1);
  EXPECT_FALSE(arrow->IsAiming());
  EXPECT_EQ(engine::GameObject::Find("Tap To Shoot"), nullptr) << "the shot hides the hint";
  game.RunFor(5.0);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win)
      << "every shot of the aim range enters a section of the wall";
  ASSERT_NE(MultiplierWall::instance, nullptr);
  const int multiplier = MultiplierWall::instance->GetMultiplier();
  EXPECT_GE(multiplier, 2);
  // The wall's multiplier, paid by the place at the finish.
  const int place = finish->PlaceAtFinish();
  const int reward = GameManager::instance->RewardFor(multiplier, place);
  EXPECT_EQ(MoneyManager::instance->Money(), before + reward + GemsTaken());
  EXPECT_NE(engine::GameObject::Find("Armor Showcase"), nullptr);
  game.RunFor(3.0);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Coin Reward")->text(),
            "$" + std::to_string(reward));
  const int stars = GameManager::instance->StarsFor(place);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(game.Find("Star " + std::to_string(i + 1))->node().localScale().x,
                i < stars ? 1.0f : 0.0f, 0.01f)
        << "place " << place << ", star " << i + 1;

  // A second press while the coins fly does not skip a level.
  game.Tap(game.FindComponent<engine::RectTransform>("Next Button")->screenPosition());
  game.Frames(10);
  game.Tap(game.FindComponent<engine::RectTransform>("Next Button")->screenPosition());
  game.RunFor(2.5);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start);
  EXPECT_NE(engine::GameObject::Find("Level 2 Layout"), nullptr);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Level Counter")->text(), "Level 2");
}

// Both final set-ups, each shot at the bottom and at the top of the aim's swing: every shot the
// player can make enters a section of the set-up's wall and wins.
// Carries every bone of a bot's ragdoll `dz` metres along the track, as if it had flown there.
void CarryBot(engine::GameObject& bot, float dz) {
  for (engine::Rigidbody* bone : bot.GetComponentsInChildren<engine::Rigidbody>()) {
    bone->node().SetPosition(bone->node().position() + engine::Vec3(0.0f, 0.0f, dz));
    bone->SetVelocity({0.0f, 0.0f, 2.0f});
  }
}

// Three bots over the line first, then the player flown there in bursts: fourth place pays the
// wall's multiplier times the fourth place's factor and shows one star.
TEST_F(MainScene, AFourthPlacePaysTheFourthFactorAndShowsOneStar) {
  auto* finish = game.FindComponent<FinishLine>("Finish Line");
  ASSERT_NE(finish, nullptr);
  game.Tap(kOffInterface);
  game.Frames(1);
  // Half the race flown, the bots are carried over the line ahead of the player.
  const float finishZ = finish->node().position().z;
  engine::GameObject* hip = engine::GameObject::FindWithTag("Hip");
  for (int burst = 0; burst < 40 && hip->node().position().z < finishZ * 0.5f; ++burst) {
    game.PressAndHold(kOffInterface);
    game.Frames(30);
    game.Release(kOffInterface);
    game.Frames(30);
  }
  for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag("Bot"))
    CarryBot(*bot, finishZ - bot->GetComponentInChildren<engine::Rigidbody>()->node().position().z);
  game.RunFor(1.0);
  int finishedBots = 0;
  for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag("Bot"))
    if (bot->GetComponent<BotAI>()->HasFinished()) ++finishedBots;
  ASSERT_EQ(finishedBots, 3);

  FlyToTheFinish(game, *finish);
  ASSERT_TRUE(finish->IsTriggered()) << GameManager::instance->GameOverReason();
  EXPECT_EQ(finish->PlaceAtFinish(), 4);
  game.RunFor(4.0);
  game.Tap(kOffInterface);
  game.RunFor(5.0);
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
  const int multiplier = MultiplierWall::instance->GetMultiplier();
  const int reward = std::max(1, static_cast<int>(std::lround(multiplier * 0.3)));
  EXPECT_EQ(std::get<long long>(Reported("lastReward")), reward);
  EXPECT_EQ(std::get<long long>(Reported("stars")), 1);
  game.RunFor(3.0);  // the win screen tells the reward in turn
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Coin Reward")->text(),
            "$" + std::to_string(reward));
  EXPECT_NEAR(game.Find("Star 1")->node().localScale().x, 1.0f, 0.01f);
  EXPECT_NEAR(game.Find("Star 2")->node().localScale().x, 0.0f, 0.01f);
  EXPECT_NEAR(game.Find("Star 3")->node().localScale().x, 0.0f, 0.01f);
}

// A player who starts the race and never flies is ended once the last bot has been over the
// line for the scene's set time.
TEST_F(MainScene, ARaceWithNoFlightEndsOutOfTime) {
  game.Tap(kOffInterface);
  game.Frames(1);
  std::vector<BotAI*> bots;
  for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag("Bot"))
    bots.push_back(bot->GetComponent<BotAI>());
  auto allFinished = [&] {
    return std::all_of(bots.begin(), bots.end(), [](BotAI* b) { return b->HasFinished(); });
  };
  int seconds = 0;
  for (; seconds < 120 && !allFinished(); ++seconds) game.RunFor(1.0);
  ASSERT_TRUE(allFinished()) << "the bots finish the race on their own";
  game.RunFor(18.0);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
  game.RunFor(3.0);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::GameOver);
  EXPECT_EQ(GameManager::instance->GameOverReason(), "Out of time");
  EXPECT_EQ(std::get<std::string>(Reported("gameOverReason")), "Out of time");
}

// Level 9 plays level 1's layout again with its bots a lap sharper: quicker and nearer full pace.
TEST(MainSceneLaps, TheSecondLapRacesSharperBotsOnTheSameLayouts) {
  std::vector<BotSkill> firstLap, secondLap;
  for (int stored : {0, 8}) {
    GameWorld game;
    engine::SettingsStore::Current().SetInt("Level", stored);
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    EXPECT_NE(engine::GameObject::Find("Level 1 Layout"), nullptr);
    EXPECT_EQ(LevelManager::instance->Lap(), stored / 8);
    for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag("Bot"))
      (stored ? secondLap : firstLap).push_back(bot->GetComponent<BotAI>()->Skill());
  }
  ASSERT_EQ(firstLap.size(), 3u);
  ASSERT_EQ(secondLap.size(), 3u);
  for (size_t i = 0; i < firstLap.size(); ++i) {
    EXPECT_LT(secondLap[i].reactionTime, firstLap[i].reactionTime) << "bot " << i + 1;
    EXPECT_GT(secondLap[i].pace, firstLap[i].pace) << "bot " << i + 1;
  }
}

TEST(MainSceneShots, EveryShotAcrossTheAimRangeEntersASection) {
  for (const char* setUp : {"Tower Wall", "Ladder Wall"}) {
    for (const bool atTop : {false, true}) {
      SCOPED_TRACE(std::string(setUp) + (atTop ? ", at the top" : ", at the bottom"));
      GameWorld game;
      // The set-up is drawn at random: try seeds until it is the one wanted.
      for (uint64_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 50u);
        engine::Random::Seed(seed);
        game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
        game.Frames(1);
        if (game.Find(setUp)->activeSelf()) break;
      }
      auto* finish = game.FindComponent<FinishLine>("Finish Line");
      auto* arrow = game.FindComponent<AimArrow>("Aim Arrow");
      game.Tap(kOffInterface);
      game.Frames(1);
      FlyToTheFinish(game, *finish);
      ASSERT_TRUE(finish->IsTriggered());
      for (int i = 0; i < 600 && !arrow->IsAiming(); ++i) game.Frames(1);
      ASSERT_TRUE(arrow->IsAiming());
      // At the top: the first time the swing turns down.
      float last = arrow->node().position().y;
      for (int i = 0; atTop && i < 600; ++i) {
        game.Frames(1);
        const float y = arrow->node().position().y;
        if (y < last) break;
        last = y;
      }
      game.Tap(kOffInterface);
      game.RunFor(6.0);
      EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
      ASSERT_NE(MultiplierWall::instance, nullptr);
      EXPECT_TRUE(MultiplierWall::instance->IsHit());
      EXPECT_EQ(MultiplierWall::instance->gameObject()->name(),
                std::string(setUp) + " Multipliers");
    }
  }
}

// The settings menu pressed as a player does: sound and haptics off, and still off when the game
// starts again.
TEST_F(MainScene, SoundAndHapticsSwitchedOffStayOffAfterARestart) {
  auto press = [&](const char* name) {
    game.Tap(game.FindComponent<engine::RectTransform>(name)->screenPosition());
    game.Frames(1);
  };
  ASSERT_TRUE(SFXController::instance->AreSFXAllowed());
  ASSERT_TRUE(VibrationController::instance->AreHapticsAllowed());
  press("Gear");
  press("Sound Button");
  press("Haptics Button");
  EXPECT_FALSE(SFXController::instance->AreSFXAllowed());
  EXPECT_FALSE(VibrationController::instance->AreHapticsAllowed());
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start);

  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  game.Frames(2);
  EXPECT_FALSE(SFXController::instance->AreSFXAllowed());
  EXPECT_FALSE(VibrationController::instance->AreHapticsAllowed());
}

TEST_F(MainScene, NextLevelPlaysTheNextLayout) {
  GameManager::instance->Win();
  Click("Next Button");
  game.Frames(2);
  EXPECT_NE(engine::GameObject::Find("Level 1 Layout"), nullptr) << "the coins fly for 2 s first";
  game.RunFor(2.1);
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
      "--headless --quiet --dev --max-frames 600 --assets " + engine::test::SourcePath("assets") +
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

// The back key pressed twice on the start screen leaves the game as closing its window does: the
// last frame ends, the quit moment stores the time of leaving, and the program exits 0.
TEST(MainSceneProgram, TheBackKeyTwiceOnTheStartScreenQuitsThroughTheQuitMoment) {
  const std::string dir = engine::test::MakeTempDir("main-scene-back");
  std::ofstream(dir + "/input.txt") << "10 key-down Escape\n10 key-up Escape\n"
                                       "20 key-down Escape\n21 key-up Escape\n";
  const engine::test::ProgramRun run = engine::test::RunOverheat(
      "--headless --quiet --max-frames 600 --assets " + engine::test::SourcePath("assets") +
      " --data-dir " + dir + " --replay " + dir + "/input.txt --report " + dir + "/r.json");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(dir + "/r.json");
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report.at("run").at("frames"), 20);
  engine::SettingsStore stored;
  ASSERT_TRUE(stored.Open(dir));
  EXPECT_NE(stored.GetString("LastLogIn"), "") << "the quit moment ran";
  std::filesystem::remove_all(dir);
}

// What a player sees on the console: nothing but warnings (none on a headless run); the log in
// the data folder keeps every line, and --verbose shows them all.
TEST(MainSceneProgram, ANormalRunKeepsTheConsoleQuietAndTheLogWhole) {
  const std::string dir = engine::test::MakeTempDir("main-scene-console");
  const std::string args = "--headless --max-frames 30 --assets " +
                           engine::test::SourcePath("assets") + " --data-dir " + dir;
  const engine::test::ProgramRun normal = engine::test::RunOverheat(args);
  ASSERT_EQ(normal.status, 0) << normal.output;
  EXPECT_EQ(normal.output, "");
  const std::string log = engine::test::ReadTextFile(dir + "/overheat.log");
  EXPECT_NE(log.find("social: initialising the SDK"), std::string::npos) << log;
  const engine::test::ProgramRun verbose = engine::test::RunOverheat(args + " --verbose");
  ASSERT_EQ(verbose.status, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("social: initialising the SDK"), std::string::npos)
      << verbose.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::test
