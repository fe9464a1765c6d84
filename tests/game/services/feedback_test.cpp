// Haptics (patterns, the switch, iOS engine), the analytics reports with typed parameters and
// their flush at quit, and the social SDK's activations.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/services/analytics_client.h"
#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "engine/storage/settings_store.h"
#include "game/flow/game_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/vibration_controller.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::HapticPattern;
using engine::Haptics;
using engine::SettingsStore;

// The smallest scene that creates a VibrationController. It has no other components, so every
// recorded request comes from the test's own calls.
const char* kHapticsScene = R"({"objects": [{"name": "Haptics", "components": [
  {"type": "VibrationController"}]}]})";

// Pairs each of the controller's operations with the pattern it must ask for, through pointers to
// members, so that a swapped pattern fails with the expected pattern's name.
TEST(Haptics, EachOperationAsksForItsPattern) {
  GameWorld game;
  game.Load(kHapticsScene);
  VibrationController* v = VibrationController::instance;
  ASSERT_NE(v, nullptr);
  const struct {
    void (VibrationController::*play)();
    HapticPattern pattern;
  } cases[] = {{&VibrationController::MediumVibration, HapticPattern::MediumImpact},
               {&VibrationController::RigidVibration, HapticPattern::RigidImpact},
               {&VibrationController::FailureVibration, HapticPattern::Failure},
               {&VibrationController::SuccessVibration, HapticPattern::Success},
               {&VibrationController::SelectionVibration, HapticPattern::Selection},
               {&VibrationController::WarningVibration, HapticPattern::Warning}};
  for (const auto& c : cases) {
    // Requests add up from call to call; without this the second case would find two of them, and
    // index 0 would still hold the first case's pattern.
    Haptics::ClearRequests();
    (v->*c.play)();
    ASSERT_EQ(Haptics::Requests().size(), 1u);
    EXPECT_EQ(Haptics::Requests()[0].pattern, c.pattern) << HapticPatternName(c.pattern);
    EXPECT_TRUE(Haptics::Requests()[0].felt);
  }
}

// A missing setting means on, and a stored one means on only when it is exactly 1: the stored 3
// must read as off, so a plain non-zero test in the controller would fail here.
TEST(Haptics, TheStoredSwitchIsReadAtCreation) {
  const struct {
    bool store;
    int stored;
    bool allowed;
  } cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 3, false}};
  for (const auto& c : cases) {
    GameWorld game;
    // Written before the scene loads, because the controller takes the setting when it is created;
    // a later write would not reach it. The new world in each round keeps one case's setting from
    // the next.
    if (c.store) SettingsStore::Current().SetInt("HapticsAllowed", c.stored);
    game.Load(kHapticsScene);
    EXPECT_EQ(VibrationController::instance->AreHapticsAllowed(), c.allowed) << c.stored;
    EXPECT_EQ(Haptics::IsEnabled(), c.allowed) << c.stored;
  }
}

TEST(Haptics, SwitchedOffNothingIsFeltAndTheChoiceSurvivesTheReload) {
  GameWorld game;
  // Loaded from a file through the build list, since LoadScene(0) below needs a scene it can load
  // again.
  game.LoadBuildList({game.WriteScene("haptics", kHapticsScene)});
  game.Frames(1);
  EXPECT_FALSE(VibrationController::instance->ToggleHaptics());
  // The default of -1 tells a stored 0 from a setting that was never written.
  EXPECT_EQ(SettingsStore::Current().GetInt("HapticsAllowed", -1), 0);
  VibrationController::instance->SuccessVibration();
  // A request is still recorded while haptics are off; only its felt flag changes.
  ASSERT_EQ(Haptics::Requests().size(), 1u);
  EXPECT_FALSE(Haptics::Requests()[0].felt);

  // With the engine's own switch back on, the off state found after the reload can come only from
  // the stored setting.
  Haptics::SetEnabled(true);  // as at a fresh launch
  game.engine().LoadScene(0);
  game.Frames(2);
  EXPECT_FALSE(VibrationController::instance->AreHapticsAllowed());
  EXPECT_FALSE(Haptics::IsEnabled());

  // From off, three toggles give on, off, on. Each returns the new state, and the last one leaves
  // 1 in the store.
  EXPECT_TRUE(VibrationController::instance->ToggleHaptics());
  EXPECT_FALSE(VibrationController::instance->ToggleHaptics());
  EXPECT_TRUE(VibrationController::instance->ToggleHaptics());
  EXPECT_EQ(SettingsStore::Current().GetInt("HapticsAllowed", -1), 1);
}

TEST(Haptics, OnIOSEachSceneInitialisesAndReleasesTheEngine) {
  GameWorld game;
  Haptics::SetIOSForTesting(true);
  game.LoadBuildList({game.WriteScene("haptics", kHapticsScene)});
  EXPECT_TRUE(Haptics::IsInitialized());
  game.engine().LoadScene(0);
  game.Frames(2);
  // Two scenes have been created but only the first has ended, so there are two initialisations
  // against one release: the second scene still holds the engine.
  EXPECT_EQ(Haptics::InitializeCount(), 2);
  EXPECT_EQ(Haptics::ReleaseCount(), 1);
  Haptics::Reset();
}

// With testLevel 2 the reports below carry level 3, so the reported number is one above the
// configured one.
const char* kReportsScene = R"({"objects": [{"name": "Managers", "components": [
  {"type": "GameManager"}, {"type": "LevelManager", "testing": true, "testLevel": 2},
  {"type": "AnalyticsManager"}, {"type": "SDKManager"}]}]})";

// Plays a lost level and follows its two events from the log lines, through the client's queue, to
// the file that the quit writes.
TEST(Analytics, LevelReportsKeepTheirTypesAndGoOutAtQuit) {
  GameWorld game;
  game.Load(kReportsScene);
  game.Frames(1);
  GameManager::instance->StartGame();
  GameManager::instance->GameOver();
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_start data"), 1);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_finish data, win = False"), 1);
  EXPECT_TRUE(game.DeliveredEvents().empty()) << "nothing is sent before the quit";
  EXPECT_EQ(engine::AnalyticsClient::Current().Pending(), 2);

  game.engine().ApplicationQuit();
  const std::vector<nlohmann::json> events = game.DeliveredEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_start");
  // The type is checked apart from the value because the JSON library compares numbers across
  // types: 3.0 would also equal 3.
  EXPECT_TRUE(events[0]["params"]["level"].is_number_integer()) << events[0].dump();
  EXPECT_EQ(events[0]["params"]["level"], 3);
  EXPECT_EQ(events[1]["event"], "level_finish");
  EXPECT_TRUE(events[1]["params"]["level"].is_number_integer());
  EXPECT_EQ(events[1]["params"]["level"], 3);
  EXPECT_EQ(events[1]["params"]["result"], "lose");
  // Level and result are the only parameters; an extra one fails here.
  EXPECT_EQ(events[1]["params"].size(), 2u);
}

TEST(Analytics, ADeveloperWinReportsAWinWithoutAStart) {
  GameWorld game;
  game.Load(kReportsScene);
  game.Frames(1);
  // The secondary tap below wins the level only as a developer shortcut. StartGame is never
  // called, which is why no level_start may appear.
  engine::Input::SetDeveloperShortcuts(true);
  game.Tap(kOffInterface, 1);
  game.Frames(1);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_finish data, win = True"), 1);
  EXPECT_EQ(engine::Debug::CountCaptured("Sending level_start data"), 0);
  // This test does not quit, so it flushes by hand; until then the events file has nothing to
  // read.
  engine::AnalyticsClient::Current().Flush();
  const std::vector<nlohmann::json> events = game.DeliveredEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["params"]["result"], "win");
}

// Follows the activation count through one launch: 0 after loading, 1 after the first frame, still
// 1 on pause, 2 on resume and 3 after the second scene.
TEST(SocialSdk, EachSceneAndEachResumeReportAnActivation) {
  GameWorld game;
  game.LoadBuildList({game.WriteScene("reports", kReportsScene)});
  // Loading has already asked the SDK to initialise, but no frame has run yet, so the SDK cannot
  // have reported back.
  EXPECT_EQ(engine::SocialSdk::InitializeCalls(), 1);
  EXPECT_EQ(engine::SocialSdk::Activations(), 0) << "the first activation waits for the SDK";
  game.Frames(1);
  EXPECT_TRUE(engine::SocialSdk::IsInitialized());
  EXPECT_EQ(engine::SocialSdk::Activations(), 1);

  game.engine().ApplicationPause(true);
  EXPECT_EQ(engine::SocialSdk::Activations(), 1) << "going to the background reports nothing";
  game.engine().ApplicationPause(false);
  EXPECT_EQ(engine::SocialSdk::Activations(), 2);

  game.engine().LoadScene(0);
  game.Frames(2);
  EXPECT_EQ(engine::SocialSdk::Activations(), 3);
  EXPECT_EQ(engine::SocialSdk::InitializeCalls(), 1) << "initialised once per launch";
}

}  // namespace
}  // namespace game::test
