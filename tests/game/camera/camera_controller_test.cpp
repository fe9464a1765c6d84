// The following camera: its set-ups, the capped glide and turn, pause, a new target, and the view
// test that switches race set-ups when level geometry hides the target.
#include "game/camera/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/sky_gradient.h"
#include "engine/services/camera_shaker.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// One frame is 1/16 s, so eight frames are exactly one view-test period of 0.5 s.
constexpr double kFrame = 1.0 / 16.0;
// Both 1/16 and 0.5 are exact in binary, so summed frame times gather no rounding error that could
// push a view test into the next frame.
constexpr int kFramesPerViewTest = 8;

// These constants repeat numbers written in CameraScene: the target's position, and the y and z
// offsets of table entries 0, 1, 2 and 4, with x left at 0. Change both places together.
const engine::Vec3 kTargetStart{0.0f, 1.0f, 0.0f};
const engine::Vec3 kStartOffset{0.0f, 2.0f, -6.0f};
const engine::Vec3 kPrimaryOffset{0.0f, 3.0f, -8.0f};
const engine::Vec3 kEndingOffset{0.0f, 1.0f, -3.0f};
const engine::Vec3 kSecondaryOffset{0.0f, 8.0f, -2.0f};

// A camera following "Target" with five set-ups (0 start, 1 primary race, 2 ending, 3 unused, 4
// secondary race), the race managers, and a wall on layer 8 that stands between the primary
// race position and the target while it is active.
std::string CameraScene(const std::string& controllerFields, bool wallActive = false) {
  // The controller fields are joined with a comma only when there are some, so callers pass them
  // without a leading one. The wall is centred on the middle of the line from the primary position
  // (0, 4, -8) to the target (0, 1, 0), which is (0, 2.5, -4). The secondary position (0, 9, -2)
  // lies between the wall and the target in z, so its view stays free.
  return R"({"objects": [
  {"name": "Managers", "components": [{"type": "GameManager"}, {"type": "GameplayLoop"}]},
  {"id": "target", "name": "Target", "position": [0, 1, 0]},
  {"name": "Wall", "layer": 8, "active": )" +
         std::string(wallActive ? "true" : "false") + R"(, "position": [0, 2.5, -4],
   "components": [{"type": "BoxCollider", "size": [6, 4, 0.5]}]},
  {"name": "Camera", "tag": "MainCamera", "position": [5, 5, 5], "components": [
    {"type": "Camera"}, {"type": "SkyGradient"},
    {"type": "CameraController", "target": "#target", "environmentLayer": [8],
     "offsets": [
       {"yOffset": 2, "zOffset": -6, "xRotationOffset": 10},
       {"yOffset": 3, "zOffset": -8, "xRotationOffset": 15},
       {"yOffset": 1, "zOffset": -3, "xRotationOffset": 5},
       {"yOffset": 20},
       {"yOffset": 8, "zOffset": -2, "xRotationOffset": 60}]
     )" + (controllerFields.empty() ? "" : ", " + controllerFields) +
         R"(}]}
]})";
}

// The angle of the turn from a to b is twice the arc cosine of their dot product. The absolute
// value is needed because q and -q are the same rotation, and the cap at 1 keeps acos from
// returning NaN when rounding lifts the product slightly above 1.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
  return glm::degrees(2.0f * std::acos(std::fmin(1.0f, std::fabs(glm::dot(a, b)))));
}

// The node pointers are borrowed from the world and stay null until LoadScene has run, so each
// test calls it first.
struct CameraFixture : ::testing::Test {
  GameWorld game{kFrame};
  engine::Node* camera = nullptr;
  engine::Node* target = nullptr;

  // The controller's instance and starting pose are there only after a frame has run, hence the
  // single frame before the lookups. A failed ASSERT leaves this function only, not the test that
  // called it.
  void LoadScene(const std::string& controllerFields, bool wallActive = false) {
    game.Load(CameraScene(controllerFields, wallActive));
    game.Frames(1);
    ASSERT_NE(CameraController::instance, nullptr);
    camera = &game.Find("Camera")->node();
    target = &game.Find("Target")->node();
  }
  CameraController& controller() { return *CameraController::instance; }
  // Any run of 8 frames spans one whole period, so the extra frame run by LoadScene does not
  // change how many view tests fall inside.
  void ViewTests(int n) { game.Frames(n * kFramesPerViewTest); }
  // Runs `frames` frames and returns the physics time they stepped, in seconds.
  float StepTime(int frames) {
    // A frame of 0.0625 s is 3.125 physics steps of 0.02 s, so frames do not all hold the same
    // number of steps. Counting the steps gives the exact time that the speed limits apply to.
    const long before = game.engine().physicsSteps();
    game.Frames(frames);
    return static_cast<float>(game.engine().physicsSteps() - before) * 0.02f;
  }
};

// The scene puts the camera at (5, 5, 5), so finding it at (0, 3, -6) proves that it was placed
// without a glide. The offset is still that of set-up 0 while the index already reads 1.
TEST_F(CameraFixture, AtStartTheCameraStandsAtSetUpZeroOrWhereTheSceneLeftIt) {
  LoadScene("");
  EXPECT_EQ(camera->position(), kTargetStart + kStartOffset);
  EXPECT_EQ(controller().GetTargetOffset(), kStartOffset);
  EXPECT_EQ(controller().GetCurrentAngleIndex(), 1) << "the race starts on the primary set-up";
}

// The kept offset is the camera's place minus the target's: (5, 5, 5) - (0, 1, 0) = (5, 4, 5).
// With the target at z = 10 the goal becomes (5, 5, 15), and one second at speed 100 is ample for
// the 10 units.
TEST(CameraStart, TakesItsSetUpFromTheScenePlacementWhenAskedTo) {
  GameWorld game(kFrame);
  game.Load(CameraScene(R"("autoSetupOffset": true, "movementSpeed": 100)"));
  game.Frames(1);
  engine::Node& camera = game.Find("Camera")->node();
  EXPECT_EQ(camera.position(), engine::Vec3(5.0f, 5.0f, 5.0f));
  EXPECT_EQ(CameraController::instance->GetTargetOffset(), engine::Vec3(5.0f, 4.0f, 5.0f));
  game.Find("Target")->node().SetPosition({0.0f, 1.0f, 10.0f});
  game.Frames(16);
  EXPECT_EQ(camera.position(), engine::Vec3(5.0f, 5.0f, 15.0f)) << "the scene's offset is kept";
}

// The turn is measured from the identity rotation, so this also requires that the frame run by
// LoadScene has not turned the camera yet. One frame turns it about 3 degrees, well short of the
// 10 it aims for, so the speed is what limits it.
TEST_F(CameraFixture, GlidesAndTurnsAtMostItsSpeedsInEachPhysicsStep) {
  LoadScene(R"("movementSpeed": 10, "rotationSpeed": 45)");
  const engine::Vec3 start = camera->position();
  float t = StepTime(1);
  ASSERT_GT(t, 0.0f);
  EXPECT_NEAR(glm::length(camera->position() - start), 0.0f, 1e-5f) << "already in place";
  EXPECT_NEAR(AngleBetween(camera->rotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)), 45.0f * t,
              1e-3f)
      << "45 degrees per second towards the set-up's 10 degrees";

  // The target moves along z alone, so the whole step must show up in z. Three steps, 0.06 s,
  // would give 0.6 units.
  target->SetPosition(kTargetStart + engine::Vec3(0.0f, 0.0f, 10.0f));
  t = StepTime(1);
  EXPECT_NEAR(glm::length(camera->position() - start), 10.0f * t, 1e-4f);
  EXPECT_NEAR(camera->position().z - start.z, 10.0f * t, 1e-4f) << "straight towards the goal";
  // 32 frames are 2 s, twice what 10 units at speed 10 need, so both the glide and the turn have
  // ended and must not overshoot.
  game.Frames(32);
  EXPECT_NEAR(glm::length(camera->position() - (target->position() + kStartOffset)), 0.0f, 1e-4f);
  EXPECT_LT(AngleBetween(camera->rotation(), engine::EulerDegrees({10.0f, 0.0f, 0.0f})), 1e-2f);
}

// Moving the target and choosing another set-up both shift the goal, so the camera holds still
// because of its speed and not because it has arrived.
TEST_F(CameraFixture, WithSpeedZeroTheCameraStaysWhereItStarted) {
  LoadScene(R"("movementSpeed": 0, "rotationSpeed": 90)");
  const engine::Vec3 start = camera->position();
  target->SetPosition({3.0f, 1.0f, 20.0f});
  controller().SetTargetOffset(2);
  game.Frames(40);
  EXPECT_EQ(camera->position(), start);

  controller().SetSpeed(5.0f);
  game.Frames(1);
  EXPECT_GT(glm::length(camera->position() - start), 0.0f) << "a new speed moves it again";
}

// At speed 2 the 30 units take 15 s, so the pause after 4 frames falls in the middle of the glide.
TEST_F(CameraFixture, PausingKeepsPoseExactlyAndUnpausingResumesFromThere) {
  LoadScene(R"("movementSpeed": 2, "rotationSpeed": 20)");
  target->SetPosition({0.0f, 1.0f, 30.0f});
  game.Frames(4);
  controller().SetPaused(true);
  const engine::Vec3 heldAt = camera->position();
  const engine::Quat heldTurn = camera->rotation();
  // Both the target and the set-up change during the pause. The held pose must ignore them, and
  // the time paused must not be saved up: 30 frames at speed 2 would be a jump of 3.75 units.
  target->SetPosition({0.0f, 1.0f, 60.0f});
  controller().SetTargetOffset(4);
  game.Frames(30);
  EXPECT_EQ(camera->position(), heldAt);
  EXPECT_EQ(camera->rotation(), heldTurn);

  controller().SetPaused(false);
  const float t = StepTime(1);
  EXPECT_NEAR(glm::length(camera->position() - heldAt), 2.0f * t, 1e-4f)
      << "one frame of glide from where it was held, not a jump";
}

// The second Load adds the platform to the running world, so the camera and its controller live
// on. The set-up's offset stays in force, which makes the goal (0, 4, 50) + (0, 2, -6) = (0, 6,
// 44).
TEST_F(CameraFixture, ANewTargetIsReachedByGlidingNotByJumping) {
  LoadScene(R"("movementSpeed": 4)");
  game.Load(R"({"objects": [{"name": "Platform", "position": [0, 4, 50]}]})");
  engine::Node* platform = &game.Find("Platform")->node();
  const engine::Vec3 before = camera->position();
  controller().SetNewTarget(platform);
  EXPECT_EQ(controller().GetTarget(), platform);
  EXPECT_EQ(camera->position(), before) << "nothing moves until the next physics step";
  const float t = StepTime(1);
  const engine::Vec3 goal = platform->position() + kStartOffset;
  EXPECT_NEAR(glm::length(camera->position() - before), 4.0f * t, 1e-4f);
  // The distance left shrinks by the full length of the step only if the camera moves straight at
  // the goal.
  EXPECT_NEAR(glm::length(goal - camera->position()), glm::length(goal - before) - 4.0f * t, 1e-3f);
  // The way is about 50.1 units, or 12.5 s at speed 4, so 15 s is enough to arrive.
  game.RunFor(15.0);
  EXPECT_NEAR(glm::length(camera->position() - goal), 0.0f, 1e-3f);
}

TEST_F(CameraFixture, TheSkyGradientGoesToTheMainCamera) {
  LoadScene("");
  const std::vector<engine::Color> sky{{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  controller().SetGradient(sky);
  EXPECT_EQ(game.FindComponent<engine::SkyGradient>("Camera")->colors(), sky);
}

// StartGame applies the primary set-up at once, before a frame runs. The blocker, placed like the
// scene's wall, is added afterwards, so only a view test can cause the change to set-up 4.
TEST_F(CameraFixture, TheViewTestWithNoMinimumReappliesTheRaceSetUpEachPeriod) {
  LoadScene(R"("movementSpeed": 100)");
  GameManager::instance->StartGame();
  EXPECT_EQ(controller().GetTargetOffset(), kPrimaryOffset);
  game.Load(R"({"objects": [{"name": "Blocker", "layer": 8, "position": [0, 2.5, -4],
    "components": [{"type": "BoxCollider", "size": [6, 4, 0.5]}]}]})");
  ViewTests(1);
  EXPECT_EQ(controller().GetTargetOffset(), kSecondaryOffset);
  EXPECT_EQ(controller().GetCurrentAngleIndex(), 4);
  game.Find("Blocker")->SetActive(false);
  ViewTests(1);
  EXPECT_EQ(controller().GetTargetOffset(), kPrimaryOffset);
  EXPECT_EQ(controller().GetCurrentAngleIndex(), 1);
}

// Two tests are skipped and the third acts, so a change can come every 1.5 s at most. The wall
// stands from the beginning, which leaves the counter as the only thing that delays the switch.
TEST_F(CameraFixture, WithAMinimumOfTwoOnlyEveryThirdViewTestMayChangeTheSetUp) {
  LoadScene(R"("minIntervalsForCameraAngle": 2)", true);
  GameManager::instance->StartGame();
  ViewTests(2);
  EXPECT_EQ(controller().GetTargetOffset(), kPrimaryOffset) << "tests 1 and 2 are skipped";
  ViewTests(1);
  EXPECT_EQ(controller().GetTargetOffset(), kSecondaryOffset) << "test 3 switches";

  // The view is free again straight after the switch, yet the secondary set-up must last two more
  // tests.
  game.Find("Wall")->SetActive(false);
  ViewTests(2);
  EXPECT_EQ(controller().GetTargetOffset(), kSecondaryOffset) << "the counter started again";
  ViewTests(1);
  EXPECT_EQ(controller().GetTargetOffset(), kPrimaryOffset)
      << "the primary position is probed even while the secondary is in use";
}

// Six tests before the race are more than the minimum of two. A counter that ran on would let the
// first race test switch at once.
TEST_F(CameraFixture, OutsideTheRaceTheViewTestCountsAndChangesNothing) {
  LoadScene(R"("minIntervalsForCameraAngle": 2)", true);
  ViewTests(6);
  EXPECT_EQ(controller().GetTargetOffset(), kStartOffset) << "before the race";

  GameManager::instance->StartGame();
  ViewTests(2);
  EXPECT_EQ(controller().GetTargetOffset(), kPrimaryOffset)
      << "the tests before the race were not counted";
  ViewTests(1);
  EXPECT_EQ(controller().GetTargetOffset(), kSecondaryOffset);

  // Set-up 2 is chosen by hand and the wall is taken away, so a view test that still acted would
  // put the primary set-up back within these six periods.
  GameplayLoop::instance->Ending();
  controller().SetTargetOffset(2);
  game.Find("Wall")->SetActive(false);
  ViewTests(6);
  EXPECT_EQ(controller().GetTargetOffset(), kEndingOffset) << "after the race";
}

// With the time scale at 0 the 32 frames add no game time, so no period passes although the wall
// blocks the view. Once time runs again, a single period is enough to switch.
TEST_F(CameraFixture, TheViewTestStopsWhileTimeIsFrozen) {
  LoadScene("", true);
  GameManager::instance->StartGame();
  engine::Engine::Get().SetTimeScale(0.0f);
  ViewTests(4);
  EXPECT_EQ(controller().GetTargetOffset(), kPrimaryOffset);
  engine::Engine::Get().SetTimeScale(1.0f);
  ViewTests(1);
  EXPECT_EQ(controller().GetTargetOffset(), kSecondaryOffset);
}

// Only set-up 0 exists, so the race start asks for an entry beyond the table. The old offset and
// position must survive, and the two view tests that follow must leave the warning count at 1.
TEST(CameraTable, ASetUpMissingFromTheTableIsIgnoredWithAWarning) {
  GameWorld game(kFrame);
  game.Load(R"({"objects": [
    {"name": "Managers", "components": [{"type": "GameManager"}, {"type": "GameplayLoop"}]},
    {"id": "target", "name": "Target", "position": [0, 1, 0]},
    {"name": "Camera", "components": [{"type": "CameraController", "target": "#target",
      "movementSpeed": 10, "offsets": [{"yOffset": 2, "zOffset": -6}]}]}]})");
  game.Frames(1);
  GameManager::instance->StartGame();
  game.Frames(2 * kFramesPerViewTest);
  EXPECT_EQ(CameraController::instance->GetTargetOffset(), kStartOffset);
  EXPECT_EQ(game.Find("Camera")->node().position(), kTargetStart + kStartOffset);
  EXPECT_EQ(engine::Debug::CountCaptured(
                "game: CameraController on Camera: no set-up 1 (the table holds 1)"),
            1)
      << "the race start asks for it; the view test does not repeat the warning";
}

TEST(CameraShake, AddsOnTopOfTheFollowWithoutDisturbingIt) {
  // Two identical worlds, one shaking: with the shake's offset taken away, the shaking camera
  // stands exactly where the still one does.
  const std::string fields = R"("movementSpeed": 3, "rotationSpeed": 30)";
  // The pose is copied out because the nodes die with their world at the end of the block.
  engine::Vec3 stillAt;
  engine::Quat stillTurn;
  {
    // The controller is reached through a single static instance, so the block ends this world
    // before the shaking one is built.
    GameWorld still(kFrame);
    still.Load(CameraScene(fields));
    still.Frames(1);
    still.Find("Target")->node().SetPosition({1.0f, 1.0f, 8.0f});
    still.Frames(20);
    stillAt = still.Find("Camera")->node().position();
    stillTurn = still.Find("Camera")->node().rotation();
  }
  GameWorld shaking(kFrame);
  std::string scene = CameraScene(fields);
  const std::string sky = R"({"type": "SkyGradient"})";
  // The shaker is spliced in directly after the sky gradient, ahead of the controller in the
  // component list. The searched text must match CameraScene to the letter.
  scene.replace(scene.find(sky), sky.size(), sky + R"(, {"type": "CameraShaker"})");
  shaking.Load(scene);
  shaking.Frames(1);
  // The same calls in the same order as in the still world, 1 frame, the move, then 20 frames, so
  // that the shake is the only difference.
  shaking.Find("Target")->node().SetPosition({1.0f, 1.0f, 8.0f});
  engine::CameraShaker::instance->ShakeOnce(4.0f, 5.0f, 0.1f, 5.0f);
  shaking.Frames(20);
  engine::Node& camera = shaking.Find("Camera")->node();
  const engine::Vec3 shake = engine::CameraShaker::instance->positionOffset();
  ASSERT_GT(glm::length(shake), 1e-3f) << "the shake shows in the frame";
  EXPECT_NEAR(glm::length(camera.position() - shake - stillAt), 0.0f, 1e-4f);
  // The shake's turn is multiplied on the right of the follow's, so its inverse must go on the
  // right too: (F * S) * inverse(S) = F. Quaternion products do not commute, and the other side
  // would give another rotation.
  const engine::Quat unshaken =
      camera.rotation() *
      glm::inverse(engine::EulerDegrees(engine::CameraShaker::instance->rotationOffset()));
  EXPECT_LT(AngleBetween(unshaken, stillTurn), 1e-2f);
}

}  // namespace
}  // namespace game::test
