// The race loop (game started -> racing -> ending) and slow motion.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "game/camera/camera_controller.h"
#include "game/finish/aim_arrow.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/slow_motion_manager.h"
#include "game/player/bot_ai.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// The bots text is pasted straight after the last object of the array, so it must be empty or
// begin with a comma, as kTwoBots does. The camera has two offsets and the tests look for the
// second, (2, 3, -4), once the race has started. There is no finish line in the scene, and the
// refusal test further down depends on that.
std::string RaceScene(const std::string& bots) {
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager"},
    {"type": "GameplayLoop", "jetpack": "#player/Jetpack", "ceiling": "#ceiling",
     "robotHandAnimator": "#hand/Animator"}]},
  {"name": "Camera", "components": [{"type": "CameraController", "target": "#player",
    "offsets": [{"yOffset": 1}, {"xOffset": 2, "yOffset": 3, "zOffset": -4, "xRotationOffset": 20}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, 5], "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"},
    {"type": "Jetpack", "bones": ["#player/Rigidbody"], "midSpine": "#player/Rigidbody"}]},
  {"id": "ceiling", "name": "Ceiling"},
  {"id": "hand", "name": "RobotHand", "components": [{"type": "Animator",
    "clips": [{"name": "End", "trigger": "End", "length": 1}]}]})" +
         bots + R"(
]})";
}

// The leading comma joins these objects to the array that RaceScene leaves open. The references
// name a bot's own id (#bot1, #bot2), so a third bot needs a new id and references to match.
const char* kTwoBots = R"(,
  {"id": "bot1", "name": "Bot1", "tag": "Bot", "components": [
    {"type": "Rigidbody", "useGravity": false},
    {"type": "Jetpack", "midSpine": "#bot1/Rigidbody"},
    {"type": "BotAI", "jetpack": "#bot1/Jetpack", "hip": "#bot1", "decisionTimer": 0.5}]},
  {"id": "bot2", "name": "Bot2", "tag": "Bot", "components": [
    {"type": "Rigidbody", "useGravity": false},
    {"type": "Jetpack", "midSpine": "#bot2/Rigidbody"},
    {"type": "BotAI", "jetpack": "#bot2/Jetpack", "hip": "#bot2", "decisionTimer": 0.5}]})";

TEST(RaceLoop, TheGameStartStartsTheBotsAndMovesTheCameraToTheRace) {
  GameWorld game;
  game.Load(RaceScene(kTwoBots));
  game.Frames(1);
  GameplayLoop* loop = GameplayLoop::instance;
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->GetGameplayState(), GameplayState::Not_Started);
  BotAI* bot1 = game.FindComponent<BotAI>("Bot1");
  BotAI* bot2 = game.FindComponent<BotAI>("Bot2");
  // This reading before the start shows that the wish for the jetpack comes from StartGame and not
  // from the scene data.
  EXPECT_FALSE(bot1->WantsJetpack());

  GameManager::instance->StartGame();
  // No frame runs between StartGame and these checks, so the state, the log line, the bots' first
  // decisions and the camera offset must all change inside the call itself.
  EXPECT_EQ(loop->GetGameplayState(), GameplayState::Game);
  EXPECT_EQ(engine::Debug::CountCaptured("Started"), 1);
  EXPECT_TRUE(bot1->WantsJetpack()) << "the first decision always fires";
  EXPECT_TRUE(bot2->WantsJetpack());
  EXPECT_EQ(CameraController::instance->GetTargetOffset(), engine::Vec3(2.0f, 3.0f, -4.0f));
}

TEST(RaceLoop, WithoutBotsTheGameStartStillMovesTheCamera) {
  GameWorld game;
  // With no bots the scene still holds the managers, the camera, the player, the ceiling and the
  // robot hand, so the start has to work with no BotAI present.
  game.Load(RaceScene(""));
  game.Frames(1);
  GameManager::instance->StartGame();
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Game);
  EXPECT_EQ(CameraController::instance->GetTargetOffset(), engine::Vec3(2.0f, 3.0f, -4.0f));
}

TEST(RaceLoop, TheEndingStillsThePlayerAndPlaysTheRobotHand) {
  GameWorld game;
  game.Load(RaceScene(""));
  game.Frames(1);
  GameManager::instance->StartGame();
  auto* body = game.FindComponent<engine::Rigidbody>("Player");
  // Both velocities start away from zero, so the checks after Ending can tell a body whose flight
  // is stopped from one whose spin is cleared as well.
  body->SetVelocity({0.0f, 0.0f, 8.0f});
  body->SetAngularVelocity({1.0f, 0.0f, 0.0f});
  GameplayLoop::instance->Ending();
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Ending);
  EXPECT_EQ(engine::Debug::CountCaptured("Ended"), 1);
  // Find also returns null for an inactive object, so this check holds whether the ceiling is
  // switched off or destroyed.
  EXPECT_EQ(engine::GameObject::Find("Ceiling"), nullptr);
  EXPECT_FALSE(game.FindComponent<Jetpack>("Player")->CanMove());
  EXPECT_EQ(body->velocity(), engine::Vec3(0.0f));
  EXPECT_EQ(body->angularVelocity(), engine::Vec3(1.0f, 0.0f, 0.0f)) << "the spin is kept";
  auto* hand = game.FindComponent<engine::Animator>("RobotHand");
  ASSERT_NE(hand->currentClip(), nullptr);
  EXPECT_EQ(hand->currentClip()->name, "End");
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play)
      << "the ending does not end the run";
}

// The last line of defence: an ending that never comes to a result (a shot past every wall)
// ends the run with an error, while an aim that waits for the player's tap is left waiting.
TEST(RaceLoop, AnEndingWithoutAResultEndsTheRunWithAnErrorInTheReport) {
  // Both passes build a new world, so the quit request and the error of one cannot reach the
  // other.
  for (const bool aiming : {false, true}) {
    GameWorld game;
    game.Load(RaceScene(aiming ? R"(,
  {"name": "Arrow", "tag": "AimArrow", "components": [{"type": "AimArrow"}]})"
                               : ""));
    game.Frames(1);
    GameManager::instance->StartGame();
    GameplayLoop::instance->Ending();
    // Aiming begins after Ending, so the watch on the ending is already due to run when the arrow
    // starts to wait.
    if (aiming) game.FindComponent<AimArrow>("Arrow")->StartAiming();
    // If the constant is the 60 s named in the error text, this stops at 58 s, just short of the
    // limit. The 4 s that follow then reach 62 s, while the aiming pass goes on to 178 s.
    game.world().RunFor(GameplayLoop::kEndingWatchSeconds - 2.0);
    EXPECT_FALSE(game.engine().quitRequested()) << aiming;
    game.world().RunFor(aiming ? 120.0 : 4.0);
    engine::Report report;
    game.engine().WriteReport(report);
    const auto& section = report.sections().at("game");
    if (aiming) {
      EXPECT_FALSE(game.engine().quitRequested()) << "a player may take their time to tap";
      EXPECT_EQ(section.count("error"), 0u);
      continue;
    }
    EXPECT_TRUE(game.engine().quitRequested());
    EXPECT_EQ(game.engine().exitCode(), 1);
    // The text is compared whole, both in the report and in the log behind the prefix "game: ". It
    // spells out 60 s, so a new watch length needs a new text here.
    const std::string error =
        "the ending produced no result in 60 s of real time (no win, no game over); the run "
        "was ended";
    EXPECT_EQ(std::get<std::string>(section.at("error")), error);
    EXPECT_EQ(engine::Debug::CountCaptured("game: " + error), 1);
  }
}

// A level whose race has no finish line could never end: it is refused at load.
TEST(RaceLoop, ALevelWithoutAFinishLineIsRefusedAtLoad) {
  GameWorld game;
  const std::string level = game.WriteScene("no_finish.json", RaceScene(""));
  // The level goes through the engine's own scene loader, with the build list and the hook set
  // first. The same scene text loads through GameWorld::Load in the tests above, so the refusal
  // belongs to this path.
  game.engine().SetBuildList({level});
  game.engine().SetSceneLoader(&engine::SceneLoader::EngineHook);
  // Clearing the log first makes the count of 1 below belong to this load.
  engine::Debug::ClearCaptured();
  EXPECT_FALSE(game.engine().LoadSceneNow(level));
  EXPECT_EQ(engine::Debug::CountCaptured(level +
                                         ": no FinishLine in the scene, which GameplayLoop needs"),
            1);
}

TEST(SlowMotion, RunsForItsRealTimeLengthThenRestoresNormalSpeed) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Managers", "components": [
    {"type": "GameManager"}, {"type": "SlowMotionManager"}]}]})");
  game.Frames(1);
  SlowMotionManager::instance->StartSlowMotion(0.2f, 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
  // At scale 0.2 these 0.9 s of real time are only 0.18 s of game time. After 1.1 s real, game
  // time stands at 0.22 s, so a length measured in game time would still be running at the next
  // check.
  game.RunFor(0.9);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
  game.RunFor(0.2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  // A length of 0 still sets the scale at once, and it takes a frame to set it back.
  SlowMotionManager::instance->StartSlowMotion(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  game.Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "a length of 0 ends on the next frame";

  // Pause comes while no slow motion is running, and the scale must still read 1 a frame later.
  GameManager::instance->Pause();
  game.Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "an idle slow motion keeps time running";
}

TEST(SlowMotion, AButtonBoundInSceneDataStartsOneWithItsScaleAndLength) {
  GameWorld game;
  // The args go to StartSlowMotion in order: 0.25 is the scale and 1 the length in seconds. The
  // tap below has to land on the 400 by 400 button, so moving or shrinking it can make the tap
  // miss.
  game.Load(R"({"objects": [
    {"id": "managers", "name": "Managers", "components": [
      {"type": "GameManager"}, {"type": "SlowMotionManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Slow", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "#managers/SlowMotionManager", "action": "StartSlowMotion",
           "args": [0.25, 1]}]}]}]}]})");
  game.Frames(1);
  game.Tap({270.0f, 480.0f});
  game.Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  game.RunFor(1.1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "it ends after its length of real time";
}

}  // namespace
}  // namespace game::test
