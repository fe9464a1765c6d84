// The game state: the tap that starts the game (and the taps that must not), the developer win,
// win and game over once per run, and the delayed win and game over on real time.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/services/haptics.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using State = GameManager::GameState;

// The managers of a level scene, a start menu with a button in the middle of the window, and a
// multiplier wall that pays 7.
const char* kScene = R"({"objects": [
  {"id": "managers", "name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "GameManager", "startMenu": "#start", "inGameMenu": "#ingame", "winMenu": "#win",
     "gameOverMenu": "#over"},
    {"type": "LevelManager", "testing": true, "testLevel": 0},
    {"type": "MoneyManager", "moneyDisplay": "#money/TextLabel"},
    {"type": "UIManager", "coinRewardDisplay": "#reward/TextLabel"},
    {"type": "AnalyticsManager"},
    {"type": "SFXController", "sfxPlayerTemplate": "tpl:test/sfx-player",
     "fail": "clip:sounds/fail.wav", "failVolume": 0.8},
    {"type": "VibrationController"}]},
  {"name": "Wall", "components": [{"type": "MultiplierWall"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "start", "name": "StartMenu", "children": [
      {"name": "ShopButton", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                             {"type": "Image"}, {"type": "Button"}]}]},
    {"id": "ingame", "name": "InGameMenu"},
    {"id": "win", "name": "WinMenu", "children": [
      {"id": "reward", "name": "Reward", "components": [{"type": "TextLabel", "text": "?"}]}]},
    {"id": "over", "name": "GameOverMenu"},
    {"id": "money", "name": "Money", "components": [{"type": "TextLabel"}]}]}
]})";

// The SFXController in the scene names this as "tpl:test/sfx-player"; the sound it plays needs the
// AudioSource given here.
const char* kSfxPlayer = R"({"object": {"name": "SfxPlayer",
  "components": [{"type": "AudioSource"}]}})";

// Every test starts from the same loaded scene: state Start, 5 in money and a wall set to pay 7,
// so a plain win ends at 12.
class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some steps of the table switch touch support on, so each test begins by switching it off and
    // its mouse taps count as presses.
    engine::Input::SetTouchSupported(false);
    // The template has to be registered before the load, because the scene refers to it by name.
    game.PutTemplate("test/sfx-player", kSfxPlayer);
    // The roots come in the order of the scene text: 0 is Managers, 1 is Wall and 2 is Canvas.
    // Reordering the objects in kScene breaks the indices used below.
    roots = game.Load(kScene);
    // The wall as a section hit of multiplier 7 leaves it.
    engine::test::SetState(*roots[1]->GetComponent<MultiplierWall>(), "multiplier", "7");
    game.Frames(1);
    manager = GameManager::instance;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // manager.
    ASSERT_NE(manager, nullptr);
    // StartMenu is the first child of the Canvas and has to stay first. The pointer is kept
    // because GameObject::Find returns null for a menu that is hidden.
    startMenu = roots[2]->node().GetChild(0)->gameObject();
  }

  const engine::Vec2 overButton{270.0f, 480.0f};  // the middle of the 540x960 window

  GameWorld game;
  std::vector<engine::GameObject*> roots;
  GameManager* manager = nullptr;
  engine::GameObject* startMenu = nullptr;
};

TEST_F(GameStateTest, StartsWithTheStartMenuAndTimeRunning) {
  EXPECT_EQ(manager->CurrentGameState(), State::Start);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(startMenu->activeSelf());
  // The scene text leaves all the menus active, so these three are hidden only because start-up
  // code switched them off.
  for (const char* menu : {"InGameMenu", "WinMenu", "GameOverMenu"})
    EXPECT_EQ(engine::GameObject::Find(menu), nullptr) << menu << " is shown";
}

// The actions a table row can be built from. Some send input through the whole interface, others
// call the manager directly, which allows orders that taps could not produce, such as a win after
// a game over.
enum class Do {
  TapOff,
  TapOnButton,
  TouchOnButton,
  TouchOff,
  // A mouse press while touch support is on; it checks that the button still shields the game when
  // the press is not a finger.
  MouseOnButtonOfATouchScreen,
  Secondary,
  // The same press as Secondary but without the developer switch, as a player would make it.
  SecondaryAsAPlayer,
  SpaceWithThePointerOnAButton,
  StartGame,
  Win,
  GameOver,
  Pause,
  DelayWin,
  DelayGameOver,
  RunRealTime
};
// `seconds` is read by DelayWin, DelayGameOver and RunRealTime only; the other actions ignore it,
// so a row may write {Do::TapOff}.
struct Step {
  Do what;
  float seconds = 0.0f;
};
// One row: the steps to run and everything expected after the last of them.
struct StateCase {
  // It becomes part of the test's name, so it must be unique in the table and consist of letters,
  // digits and underscores.
  const char* name;
  std::vector<Step> steps;
  State state;
  // 1 while the game runs, on the start screen too; 0 once a win or game over has frozen it.
  float timeScale;
  int money;  // 5 at first launch, + 7 for a win
  // These three count log lines written during the steps. A run can be won or lost with no start
  // counted, when the result comes straight from the start screen.
  int levelStarts;
  int wins;
  int losses;
};

class GameStateTable : public GameStateTest, public ::testing::WithParamInterface<StateCase> {
 protected:
  // Performs one step and then runs a frame, so queued input is handled before the next step
  // begins.
  void Run(const Step& s) {
    switch (s.what) {
      case Do::TapOff:
        game.Tap(kOffInterface);
        break;
      case Do::TapOnButton:
        game.Tap(overButton);
        break;
      case Do::TouchOnButton:
      case Do::TouchOff:
        engine::Input::SetTouchSupported(true);
        // Only the finger going down is queued, with no release, so the cases show that the press
        // itself starts the game.
        engine::Input::Queue(engine::InputEvent::TouchDown(
            3, s.what == Do::TouchOnButton ? overButton : kOffInterface));
        break;
      case Do::MouseOnButtonOfATouchScreen:
        engine::Input::SetTouchSupported(true);
        game.Tap(overButton);
        break;
      case Do::Secondary:
        // The switch has to be on before the press is handled, or button 1 does nothing, as
        // SecondaryAsAPlayer shows.
        engine::Input::SetDeveloperShortcuts(true);
        game.Tap(kOffInterface, 1);
        break;
      case Do::SecondaryAsAPlayer:
        game.Tap(kOffInterface, 1);
        break;
      case Do::SpaceWithThePointerOnAButton:
        // The pointer is moved over the button first. If Space were treated as a press at the
        // pointer's place, the button would swallow it and the game would not start.
        engine::Input::Queue(engine::InputEvent::PointerMove(overButton));
        engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Space));
        engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Space));
        break;
      case Do::StartGame:
        manager->StartGame();
        break;
      case Do::Win:
        manager->Win();
        break;
      case Do::GameOver:
        manager->GameOver();
        break;
      case Do::Pause:
        manager->Pause();
        break;
      case Do::DelayWin:
        manager->DelayWin(s.seconds);
        break;
      case Do::DelayGameOver:
        manager->DelayGameOver(s.seconds);
        break;
      case Do::RunRealTime:
        game.RunFor(s.seconds);
        // Returns without the extra frame below, since RunFor has already run frames for the time
        // asked.
        return;
    }
    game.Frames(1);
  }
};

TEST_P(GameStateTable, EndsInTheExpectedState) {
  const StateCase& c = GetParam();
  // Cleared after SetUp, so the counts below cover the steps alone and not the loading of the
  // scene.
  engine::Debug::ClearCaptured();
  for (const Step& s : c.steps) Run(s);

  // Names are compared instead of enum values so that a failure prints readable states. One side
  // is a std::string because two char pointers would be compared by address.
  EXPECT_EQ(GameStateName(manager->CurrentGameState()), std::string(GameStateName(c.state)));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
  EXPECT_EQ(MoneyManager::instance->Money(), c.money);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_start data"), c.levelStarts);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_finish data, win = True"), c.wins);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_finish data, win = False"), c.losses);
  // Exactly the menu of the state is shown.
  const char* shown = c.state == State::Start  ? "StartMenu"
                      : c.state == State::Play ? "InGameMenu"
                      : c.state == State::Win  ? "WinMenu"
                                               : "GameOverMenu";
  // Find returns null for a hidden menu, so each menu must be found exactly when it is the one
  // expected. This catches a second menu left open as well as a missing one.
  for (const char* menu : {"StartMenu", "InGameMenu", "WinMenu", "GameOverMenu"})
    EXPECT_EQ(engine::GameObject::Find(menu) != nullptr, std::string(menu) == shown) << menu;
}

// After the steps a row lists state, time scale, money, starts, wins and losses.
// SecondaryButtonWinsTheRace taps (one start), then wins: time 0, money 5 + 7 = 12, counts 1, 1,
// 0. In DelayedGameOverFirstDecidesTheRun the game over falls due at 0.5 seconds; the win due at
// 1.0 finds the run decided and pays nothing, so money stays 5.
// StartGameCalledAfterAGameOverPlaysAgain counts both a loss and a start, since the loss came
// first and a direct call to StartGame leaves the result screen.
INSTANTIATE_TEST_SUITE_P(
    Runs, GameStateTable,
    ::testing::Values(
        StateCase{"TapOffTheInterfaceStarts", {{Do::TapOff}}, State::Play, 1, 5, 1, 0, 0},
        StateCase{"TapOnAButtonDoesNotStart", {{Do::TapOnButton}}, State::Start, 1, 5, 0, 0, 0},
        StateCase{"TapElsewhereAfterTheButtonStarts",
                  {{Do::TapOnButton}, {Do::TapOff}},
                  State::Play,
                  1,
                  5,
                  1,
                  0,
                  0},
        StateCase{"TouchOnAButtonDoesNotStart", {{Do::TouchOnButton}}, State::Start, 1, 5, 0, 0, 0},
        StateCase{"TouchElsewhereStarts", {{Do::TouchOff}}, State::Play, 1, 5, 1, 0, 0},
        StateCase{"SpaceTapsTheGameNotTheButtonUnderThePointer",
                  {{Do::SpaceWithThePointerOnAButton}},
                  State::Play,
                  1,
                  5,
                  1,
                  0,
                  0},
        StateCase{"ASecondaryPressWithoutTheDeveloperSwitchDoesNothing",
                  {{Do::SecondaryAsAPlayer}},
                  State::Start,
                  1,
                  5,
                  0,
                  0,
                  0},
        StateCase{"MouseOnAButtonOfATouchScreenDoesNotStart",
                  {{Do::MouseOnButtonOfATouchScreen}},
                  State::Start,
                  1,
                  5,
                  0,
                  0,
                  0},
        StateCase{"TapWhilePlayingChangesNothing",
                  {{Do::TapOff}, {Do::TapOff}},
                  State::Play,
                  1,
                  5,
                  1,
                  0,
                  0},
        StateCase{"SecondaryButtonWinsFromStart", {{Do::Secondary}}, State::Win, 0, 12, 0, 1, 0},
        StateCase{"SecondaryButtonWinsTheRace",
                  {{Do::TapOff}, {Do::Secondary}},
                  State::Win,
                  0,
                  12,
                  1,
                  1,
                  0},
        StateCase{"SecondWinPaysNothing", {{Do::Win}, {Do::Secondary}}, State::Win, 0, 12, 0, 1, 0},
        StateCase{
            "GameOverFreezesTime", {{Do::TapOff}, {Do::GameOver}}, State::GameOver, 0, 5, 1, 0, 1},
        StateCase{"GameOverAfterAWinChangesNothing",
                  {{Do::Win}, {Do::GameOver}},
                  State::Win,
                  0,
                  12,
                  0,
                  1,
                  0},
        StateCase{"WinAfterAGameOverChangesNothing",
                  {{Do::GameOver}, {Do::Win}, {Do::Secondary}},
                  State::GameOver,
                  0,
                  5,
                  0,
                  0,
                  1},
        StateCase{"SecondGameOverChangesNothing",
                  {{Do::GameOver}, {Do::GameOver}},
                  State::GameOver,
                  0,
                  5,
                  0,
                  0,
                  1},
        StateCase{"StartGameCalledAfterAGameOverPlaysAgain",
                  {{Do::GameOver}, {Do::StartGame}},
                  State::Play,
                  1,
                  5,
                  1,
                  0,
                  1},
        StateCase{
            "DelayedGameOverFirstDecidesTheRun",
            {{Do::Pause}, {Do::DelayGameOver, 0.5f}, {Do::DelayWin, 1.0f}, {Do::RunRealTime, 1.5f}},
            State::GameOver,
            0,
            5,
            0,
            0,
            1},
        StateCase{
            "DelayedWinFirstDecidesTheRun",
            {{Do::Pause}, {Do::DelayWin, 0.5f}, {Do::DelayGameOver, 1.0f}, {Do::RunRealTime, 1.5f}},
            State::Win,
            0,
            12,
            0,
            1,
            0},
        StateCase{"TwoDelayedGameOversEndTheRunOnce",
                  {{Do::DelayGameOver, 0.5f}, {Do::DelayGameOver, 0.5f}, {Do::RunRealTime, 1.0f}},
                  State::GameOver,
                  0,
                  5,
                  0,
                  0,
                  1}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The screen stays on only while the race plays: not on the start screen, on the pause menu
// (time stopped) or after the result.
TEST_F(GameStateTest, TheScreenStaysAwakeWhileTheRacePlays) {
  // `act` brings the game into the moment called `what`, and `awake` is the screen setting
  // expected there.
  struct Moment {
    const char* what;
    std::function<void()> act;
    bool awake;
  };
  // The moments build on each other and must stay in this order: Pause needs the race that the tap
  // started, and Continue needs the pause. Time runs on the start screen too, so running time
  // alone does not keep the screen on; slow motion does keep it on, because time is slowed but not
  // stopped.
  const std::vector<Moment> moments = {
      {"the start screen", [] {}, false},
      {"the race", [&] { game.Tap(kOffInterface); }, true},
      {"the pause menu", [&] { manager->Pause(); }, false},
      {"the race resumed", [&] { manager->Continue(); }, true},
      {"half-speed slow motion", [&] { manager->SlowMotionHalfSpeed(); }, true},
      {"the win", [&] { manager->Win(); }, false},
  };
  for (const Moment& m : moments) {
    m.act();
    // The second frame leaves one full frame after the one that handles the tap.
    game.Frames(2);
    EXPECT_EQ(engine::Screen::keepAwake(), m.awake) << m.what;
  }
}

TEST_F(GameStateTest, DelayedWinWaitsRealTimeWhileTimeIsFrozen) {
  // Pausing from the start screen freezes time but leaves the state at Start, as the check before
  // the win shows. A delay on game time would never run out here.
  manager->Pause();
  manager->DelayWin(1.0f);
  game.RunFor(0.95);
  EXPECT_EQ(manager->CurrentGameState(), State::Start);
  // 0.95 + 0.1 = 1.05 seconds, just past the delay of 1.
  game.RunFor(0.1);
  EXPECT_EQ(manager->CurrentGameState(), State::Win);
}

TEST_F(GameStateTest, WinShowsAndPaysTheWallsMultiplierAndVibrates) {
  engine::Input::SetDeveloperShortcuts(true);
  game.Tap(kOffInterface, 1);
  game.Frames(1);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Reward")->text(), "$7");
  // The money itself is paid at once, but its label runs up from $5 to $12, so right after the win
  // it still shows the old sum.
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Money")->text(), "$5") << "it counts up";
  game.RunFor(1.0);  // on real time: the win has frozen the game
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Money")->text(), "$12");
  // Exactly one request: the win must not vibrate again in the frames that followed.
  ASSERT_EQ(engine::Haptics::Requests().size(), 1u);
  EXPECT_EQ(engine::Haptics::Requests()[0].pattern, engine::HapticPattern::Success);
}

TEST_F(GameStateTest, GameOverPlaysTheFailSoundAndVibrates) {
  manager->GameOver();
  game.Frames(1);
  // The size is checked with ASSERT because the lines below read element 0, which must exist.
  ASSERT_EQ(engine::Audio::Played().size(), 1u);
  EXPECT_EQ(engine::Audio::Played()[0].clip, "clip:sounds/fail.wav");
  // 0.8 is the failVolume of the scene, so the setting reaches the played sound unchanged.
  EXPECT_FLOAT_EQ(engine::Audio::Played()[0].volume, 0.8f);
  ASSERT_EQ(engine::Haptics::Requests().size(), 1u);
  EXPECT_EQ(engine::Haptics::Requests()[0].pattern, engine::HapticPattern::Failure);
}

TEST_F(GameStateTest, TheWinPaysTheMultiplierThatTheFirstSectionHitRecorded) {
  MultiplierWall* wall = MultiplierWall::instance;
  ASSERT_NE(wall, nullptr);
  // The 7 that SetUp wrote into the wall does not count as a hit, so the first Hit below can still
  // replace it.
  EXPECT_FALSE(wall->IsHit());
  wall->Hit(10);
  wall->Hit(3);  // a second section: too late
  EXPECT_TRUE(wall->IsHit());
  // The first call wins: 10 replaces the 7 from SetUp, and the later 3 is dropped without a log
  // line of its own.
  EXPECT_EQ(wall->GetMultiplier(), 10);
  EXPECT_EQ(engine::Debug::CountCaptured("Multiplier x10"), 1);
  EXPECT_EQ(engine::Debug::CountCaptured("Multiplier x3"), 0);
  manager->DelayWin(1.0f);
  game.RunFor(1.1);
  EXPECT_EQ(manager->CurrentGameState(), State::Win);
  // 5 at first launch + 10 from the recorded hit; the multiplier from SetUp would have given 12.
  EXPECT_EQ(MoneyManager::instance->Money(), 15);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Reward")->text(), "$10");
}

TEST(GameStateWithoutManagers, AWinWithoutWallOrMoneyStillEndsTheRun) {
  GameWorld game;
  // No wall, money, menus, interface or sound here. Win has to get past each of these missing
  // partners and still set the state, freeze time, log the result and vibrate.
  game.Load(R"({"objects": [{"name": "Managers", "components": [
    {"type": "GameManager"}, {"type": "LevelManager", "testing": true},
    {"type": "AnalyticsManager"}, {"type": "VibrationController"}]}]})");
  game.Frames(1);
  GameManager::instance->Win();
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_finish data, win = True"), 1);
  EXPECT_EQ(engine::Haptics::Requests().size(), 1u);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The phone's back key: it closes the open panel first; only on the start screen with nothing
// open does it leave the game (at once when no second press is asked for), never during a race.
TEST(BackKey, ClosesTheOpenPanelThenQuitsFromTheStartScreenOnly) {
  GameWorld game;
  // The Shop is active from the start, so it is already open when the first press comes. With
  // confirmSeconds at 0 a single press on the bare start screen would quit, which makes the checks
  // below strict.
  game.Load(R"({"objects": [
    {"name": "Managers", "components": [{"type": "GameManager", "startMenu": "#start"},
                                        {"type": "BackKeyQuit", "confirmSeconds": 0}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "start", "name": "StartMenu"},
      {"name": "Shop", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
        {"type": "Image"}, {"type": "ModalPanel"}]}]}]})");
  game.Frames(1);
  // Press and release go into the same frame, so each call is one complete press and the next call
  // counts as a new one.
  auto back = [&game] {
    engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Escape));
    engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Escape));
    game.Frames(1);
  };
  back();
  EXPECT_EQ(engine::GameObject::Find("Shop"), nullptr) << "the shop is closed";
  EXPECT_FALSE(game.engine().quitRequested()) << "and nothing more";
  // The race is started by a direct call, as this scene needs no tap. Two presses follow, so that
  // a second press is shown not to act as a confirmation either.
  GameManager::instance->StartGame();
  back();
  back();
  EXPECT_FALSE(game.engine().quitRequested()) << "a race is not left by the back key";
}

TEST(BackKey, OnTheStartScreenWithNothingOpenQuits) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Managers", "components": [{"type": "GameManager"},
    {"type": "BackKeyQuit", "confirmSeconds": 0}]}]})");
  game.Frames(1);
  // Only the key going down is queued, so the press itself quits, without waiting for the release.
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Escape));
  game.Frames(1);
  EXPECT_TRUE(game.engine().quitRequested());
  // Leaving by the back key is a normal end of the program, so the exit code is 0.
  EXPECT_EQ(game.engine().exitCode(), 0);
}

}  // namespace
}  // namespace game::test
