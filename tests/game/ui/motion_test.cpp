// Interface motion: slides, paths, scaling, spinning and popping coins, all paced by real time.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/ui/ui_position_animation.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Vec3;

// The tests load small scenes from JSON text, step them by frames or seconds through a GameWorld,
// and compare positions, scales and angles with values worked out from the speeds. At 60 frames
// per second a speed of 60 is one unit per frame and a speed of 600 is ten, which is where the
// frame counts come from. NodeOf looks the element up by name, so the scene has to be loaded
// first. Nearly all targets are compared exactly, so a motion has to land on its target and not
// merely come close.
engine::Node& NodeOf(GameWorld& game, const std::string& name) { return game.Find(name)->node(); }

TEST(InterfaceMotion, EveryMotionRunsAtFullSpeedWhileTimeIsFrozen) {
  GameWorld game;  // 60 frames per second of real time
  // This comes before the load, so no frame of the scene runs on a moving clock. A motion paced by
  // game time would still be at its start when the checks run.
  engine::Time::SetTimeScale(0.0f);
  game.Load(R"({"objects": [
    {"name": "Slide", "position": [10, 0, 0], "components": [{"type": "UIFadeInMotion",
      "startOffset": [0, -100, 0], "motionSpeed": 600}]},
    {"name": "Path", "components": [{"type": "UIPositionAnimation", "targetPosList": [
      {"targetPos": [60, 0, 0], "moveSpeed": 600}, {"targetPos": [60, 30, 0], "moveSpeed": 600}]}]},
    {"name": "Grow", "components": [{"type": "UIScalingAnimation", "targetScaleList": [
      {"targetScale": [2, 2, 2], "scalingSpeed": 6}]}]},
    {"name": "Spin", "components": [{"type": "UIRotate", "zRotationSpeed": 90}]}
  ]})");
  // Half a second is ample: the slide needs 100 / 600 s, or 10 frames, the path 6 and 3 frames for
  // its two legs, and the scale 10 frames from 1 to 2 at 6 per second.
  game.Frames(30);
  EXPECT_EQ(NodeOf(game, "Slide").localPosition(), Vec3(10, 0, 0)) << "100 units at 600/s";
  EXPECT_EQ(NodeOf(game, "Path").localPosition(), Vec3(60, 30, 0));
  EXPECT_EQ(NodeOf(game, "Grow").localScale(), Vec3(2.0f));
  // The spin has no target to land on, so it gets a tolerance. A frame turns it by 1.5 degrees,
  // and one frame more or less still passes.
  EXPECT_NEAR(NodeOf(game, "Spin").localEulerAngles().z, 45.0f, 2.0f) << "half a second at 90/s";
}

TEST(InterfaceMotion, APathRestsOneFrameOnEachTargetAndStopsOnTheLast) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Path", "components": [{"type": "UIPositionAnimation", "targetPosList": [
      {"targetPos": [0, 0, 0], "moveSpeed": 60}, {"targetPos": [0, 0, 0], "moveSpeed": 60},
      {"targetPos": [2, 0, 0], "moveSpeed": 60}]}]}
  ]})");
  engine::Node& path = NodeOf(game, "Path");
  // The two targets already reached take a frame each without moving; then 1 unit per frame.
  game.Frames(2);
  EXPECT_EQ(path.localPosition(), Vec3(0.0f));
  game.Frames(2);
  EXPECT_EQ(path.localPosition(), Vec3(2, 0, 0));
  // The extra frames would reveal a path that starts its list over or runs past the last target.
  game.Frames(10);
  EXPECT_EQ(path.localPosition(), Vec3(2, 0, 0));
}

TEST(InterfaceMotion, EmptyListsPutTheElementAtItsRestingValueAfterTheDelay) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Path", "position": [5, 5, 0], "components": [{"type": "UIPositionAnimation",
      "startDeley": 0.5}]},
    {"name": "Grow", "scale": [3, 3, 3], "components": [{"type": "UIScalingAnimation"}]}
  ]})");
  engine::Node& path = NodeOf(game, "Path");
  // The element is moved after the load but before its first frame. Ending at (5, 5, 0) therefore
  // shows that the resting place is the one from the scene, not wherever the element stands when
  // the delay ends.
  path.SetLocalPosition({-1, -1, 0});
  game.RunFor(0.4);
  EXPECT_EQ(path.localPosition(), Vec3(-1, -1, 0)) << "it stays where it is during the delay";
  // The two checks fall at 0.4 s and 0.6 s, a tenth of a second on either side of the 0.5 s delay,
  // so frame rounding cannot decide the result.
  game.RunFor(0.2);
  EXPECT_EQ(path.localPosition(), Vec3(5, 5, 0));
  EXPECT_EQ(NodeOf(game, "Grow").localScale(), Vec3(3.0f));
}

TEST(InterfaceMotion, ASpeedOfZeroWaitsForeverWithoutMoving) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Path", "components": [{"type": "UIPositionAnimation", "targetPosList": [
      {"targetPos": [10, 0, 0], "moveSpeed": 0}, {"targetPos": [0, 10, 0], "moveSpeed": 100}]}]},
    {"name": "Slide", "components": [{"type": "UIFadeInMotion", "startOffset": [0, 5, 0]}]}
  ]})");
  // Two seconds would be plenty for the second target at speed 100, so y staying 0 shows that a
  // target with zero speed blocks the list and is not skipped. The slide gives no motionSpeed and
  // must stay on its start offset.
  game.Frames(120);
  EXPECT_EQ(NodeOf(game, "Path").localPosition(), Vec3(0.0f));
  EXPECT_EQ(NodeOf(game, "Slide").localPosition(), Vec3(0, 5, 0));
}

TEST(InterfaceMotion, SetPositionTargetChangesOnlyTheLastTarget) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Goal", "position": [0, 40, 0]},
    {"name": "Path", "components": [{"type": "UIPositionAnimation", "targetPosList": [
      {"targetPos": [30, 0, 0], "moveSpeed": 60}, {"targetPos": [9, 0, 0], "moveSpeed": 600}]}]},
    {"name": "Done", "components": [{"type": "UIPositionAnimation", "targetPosList": [
      {"targetPos": [1, 0, 0], "moveSpeed": 600}]}]},
    {"name": "Empty", "components": [{"type": "UIPositionAnimation"}]}
  ]})");
  // Ten frames bring the three paths into different states: "Path" is about a third of the way to
  // x 30, "Done" has finished its single unit, and "Empty" has no target to change.
  game.Frames(10);
  EXPECT_EQ(NodeOf(game, "Done").localPosition(), Vec3(1, 0, 0));
  engine::GameObject* goal = game.Find("Goal");
  for (const char* name : {"Path", "Done", "Empty"})
    game.FindComponent<UIPositionAnimation>(name)->SetPositionTarget(goal);
  // About 30 frames in, "Path" is only just arriving at x 30. Had the call replaced the target in
  // progress, y would already have left 0.
  game.Frames(20);
  EXPECT_EQ(NodeOf(game, "Path").localPosition().y, 0.0f) << "the target in progress is kept";
  // From (30, 0) to (0, 40) is 50 units, 5 frames at 600 per second, so 40 frames leave plenty of
  // room.
  game.Frames(40);
  EXPECT_EQ(NodeOf(game, "Path").localPosition(), Vec3(0, 40, 0));
  EXPECT_EQ(NodeOf(game, "Done").localPosition(), Vec3(1, 0, 0)) << "a finished path stays";
  EXPECT_EQ(NodeOf(game, "Empty").localPosition(), Vec3(0.0f));
}

TEST(InterfaceMotion, ARestartedSlideStartsFromTheSamePlace) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Slide", "position": [0, 0, 0], "components": [
    {"type": "UIFadeInMotion", "startOffset": [0, -100, 0], "motionSpeed": 600}]}]})");
  // Three frames carry the slide about 30 units, to around -70. The bound of -85 below tells that
  // place from a fresh start, and still allows a first step of 10 units to -90.
  game.Frames(3);
  engine::GameObject* slide = game.Find("Slide");
  slide->SetActive(false);
  slide->SetActive(true);
  EXPECT_GE(slide->node().localPosition().y, -100.0f);
  EXPECT_LT(slide->node().localPosition().y, -85.0f)
      << "back near the offset, not where it stopped";
  game.Frames(20);
  EXPECT_EQ(slide->node().localPosition(), Vec3(0.0f));
}

TEST(CoinPop, EachCoinStartsItsPathFromARandomPlaceInTheRange) {
  GameWorld game;
  engine::Random::Seed(7);
  game.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "UIPopAndMoveToPos",
      "minX": 25, "maxX": 25, "minY": -50, "maxY": 50}], "children": [
      {"name": "Coin1", "components": [{"type": "RectTransform"}, {"type": "UIPositionAnimation",
        "startDeley": 0.5, "targetPosList": [{"targetPos": [0, 300, 0], "moveSpeed": 60}]}]},
      {"name": "Coin2", "components": [{"type": "RectTransform"}, {"type": "UIPositionAnimation",
        "startDeley": 0.5, "targetPosList": [{"targetPos": [0, 300, 0], "moveSpeed": 60}]}]}]}]}
  ]})");
  // One frame is enough to scatter the coins, while their own paths still wait out the 0.5 s
  // delay. The positions read here are thus the random starting places.
  game.Frames(1);
  for (const char* coin : {"Coin1", "Coin2"}) {
    const Vec3 p = NodeOf(game, coin).localPosition();
    EXPECT_EQ(p.x, 25.0f) << coin;
    EXPECT_GE(p.y, -50.0f) << coin;
    EXPECT_LE(p.y, 50.0f) << coin;
    EXPECT_EQ(p.z, 0.0f) << coin;
  }
  const Vec3 start = NodeOf(game, "Coin1").localPosition();
  // This ends just past the delay, after only a few steps of one unit, so the coin must be within
  // 5 units of its start. A path beginning at the origin would be about 25 units off in x alone.
  game.RunFor(0.55);
  const Vec3 moved = NodeOf(game, "Coin1").localPosition();
  EXPECT_LT(glm::length(moved - start), 5.0f) << "the path starts from the random place";
  EXPECT_GT(moved.y, start.y);
}

}  // namespace
}  // namespace game::test
