// Moving props: the treadmill's scroll and wrap, the spinner by its settings, the bobbing prop's
// range, the waypoint mover's journey, and which of them go on while the game is frozen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/render/material.h"
#include "game/obstacles/up_down_motion.h"
#include "tests/game/support/game_world.h"
#include "tests/support/case_name.h"

namespace game::test {
namespace {

using engine::Vec3;

// A belt material of this test's own, so no other test sees its offset move.
engine::Material* PutBelt() {
  auto belt = std::make_unique<engine::Material>();
  // The vertical offset starts at 0.3 rather than 0, so a treadmill that overwrote y while
  // scrolling x would show up in the test.
  belt->SetTextureOffset(engine::Vec2(0.0f, 0.3f));
  // Taken before the move below, which leaves belt empty. The tests read the scrolled offset
  // through this pointer, while the material itself is handed to Assets.
  engine::Material* raw = belt.get();
  engine::Assets::Put("mat:test/belt", std::move(belt));
  return raw;
}

// Builds a scene holding one treadmill on the test's belt. repeatAt is left out, so the wrap tests
// run on the component's default.
std::string Treadmill(float speed) {
  return R"({"objects": [{"name": "Belt", "components": [{"type": "MoveTreadmill",
    "treadmillMat": "mat:test/belt", "speed": )" +
         std::to_string(speed) + "}]}]}";
}

TEST(Treadmill, WrapsTheOffsetAtRepeatAtAndKeepsTheVerticalOffset) {
  GameWorld game(0.5);
  engine::Material* belt = PutBelt();
  game.Load(Treadmill(0.5f));
  game.Frames(1);  // the clock's first frame has no time in it
  // Each frame adds 0.5 speed * 0.5 s = 0.25, and the fourth sum, 1.0, comes back as 0. These
  // steps are exact in binary, so the comparison with 0 meets no rounding left over from the wrap.
  for (float expected : {0.25f, 0.5f, 0.75f, 0.0f, 0.25f}) {
    game.Frames(1);
    EXPECT_FLOAT_EQ(belt->textureOffset().x, expected);
    EXPECT_FLOAT_EQ(belt->textureOffset().y, 0.3f);
  }
}

TEST(Treadmill, WithANegativeSpeedKeepsDecreasing) {
  GameWorld game(0.5);
  engine::Material* belt = PutBelt();
  game.Load(Treadmill(-0.5f));
  // The first frame has no time in it, so six frames count: 6 * 0.5 s * -0.5 = -1.5. That is past
  // -1, which shows that the wrap applies to the upper end only.
  game.Frames(7);
  EXPECT_FLOAT_EQ(belt->textureOffset().x, -1.5f);
}

// Every prop at once, with the game frozen after its first frame.
const char* kProps = R"({"objects": [
  {"name": "Belt", "components": [{"type": "MoveTreadmill", "treadmillMat": "mat:test/belt",
    "speed": 0.1}]},
  {"id": "route", "name": "Route", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 100]}]},
  {"id": "cart", "name": "Cart", "components": [{"type": "WaypointMovement", "wapoints": "#route",
    "movingObject": "#cart", "speed": 1, "waitTime": 0.3}]},
  {"name": "Base", "position": [0, 2, 0], "children": [
    {"name": "Bob", "components": [{"type": "UpDownMotion", "motionSpeed": 1, "motionOffset": 5, "dir": 1}]}]}
]})";

TEST(MovingProps, AtTimeScaleZeroTheTreadmillAndTheWaypointMoverGoOnAndTheBobbingStops) {
  GameWorld game;
  engine::Material* belt = PutBelt();
  game.Load(kProps);
  // One frame without time and one at normal speed, so every prop is already running when the
  // clock is frozen.
  game.Frames(2);
  engine::Time::SetTimeScale(0.0f);
  // The baselines are read after the freeze, so the differences below hold only what happened at
  // time scale 0.
  const float offset = belt->textureOffset().x;
  const Vec3 cart = game.Find("Cart")->node().position();
  const float bob = game.Find("Bob")->node().localPosition().y;
  game.RunFor(1.0);
  // Speed 0.1 over one real second.
  EXPECT_NEAR(belt->textureOffset().x - offset, 0.1f, 0.01f);
  // One second less the 0.3 s wait, at speed 1, gives about 0.7. The bounds leave 0.05 on each
  // side for waiting and starting on whole frames.
  const float travelled = game.Find("Cart")->node().position().z - cart.z;
  EXPECT_GT(travelled, 0.65f) << "it waited its 0.3 s at A on real time, then set off";
  EXPECT_LT(travelled, 0.75f);
  EXPECT_FLOAT_EQ(game.Find("Bob")->node().localPosition().y, bob);
}

struct SpinCase {
  const char* what;
  bool unscaled;
  bool usePhysicsStep;
  float timeScale;
  // Speed 2 times the 20 degrees about y gives 40 degrees a second, before the time scale is
  // applied.
  float degreesAfterOneRealSecond;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpinCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.what; }

class Spinner : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spinner, TurnsByItsSettings) {
  const SpinCase& c = GetParam();
  // A frame lasts exactly as long as a physics step, so turning by frames and turning by steps can
  // share one tolerance.
  GameWorld game(engine::Time::kFixedDeltaTime);
  game.Load(std::string(R"({"objects": [{"name": "Fan", "components": [{"type": "Rotate",
      "speed": 2, "eulerAngles": [0, 20, 0], "unscaled": )") +
            (c.unscaled ? "true" : "false") + R"(, "usePhysicsStep": )" +
            (c.usePhysicsStep ? "true" : "false") + "}]}]}");
  game.Frames(1);
  engine::Time::SetTimeScale(c.timeScale);
  game.Frames(1);  // the new scale counts from the next frame
  // Read after the frame that brings in the new scale, so no turning at the old scale gets into
  // the result. The total stays far below a full circle, so the plain difference of angles needs
  // no wrapping.
  const float before = game.Find("Fan")->node().eulerAngles().y;
  game.RunFor(1.0);
  const float turned = game.Find("Fan")->node().eulerAngles().y - before;
  // At 40 degrees a second, 2 degrees is 0.05 s of turning.
  EXPECT_NEAR(turned, c.degreesAfterOneRealSecond, 2.0f) << "within a step or a frame";
}

// At half speed, one real second holds steps worth 0.5 s of game time. Game time therefore gives
// 40 * 0.5 = 20 degrees, while real time must still reach 40 from those fewer steps. Frozen, no
// step runs at all, so a spinner driven by steps stands still even on real time, unlike one driven
// by frames.
INSTANTIATE_TEST_SUITE_P(
    Settings, Spinner,
    ::testing::Values(SpinCase{"each frame, game time, running", false, false, 1.0f, 40.0f},
                      SpinCase{"each frame, game time, frozen", false, false, 0.0f, 0.0f},
                      SpinCase{"each frame, real time, frozen", true, false, 0.0f, 40.0f},
                      SpinCase{"each step, game time, frozen", false, true, 0.0f, 0.0f},
                      SpinCase{"each step, real time, frozen: no steps", true, true, 0.0f, 0.0f},
                      SpinCase{"each step, game time, half speed", false, true, 0.5f, 20.0f},
                      SpinCase{"each step, real time, half speed", true, true, 0.5f, 40.0f}),
    ::engine::test::PrintedName());

TEST(Bobbing, StaysStillUntilStartedThenTurnsAtTheEdgesOfItsRangeAroundTheParentsHeight) {
  // The range comes from the parent's world height (0.2 ± 0.5) and applies to the local height.
  GameWorld game(0.1);
  // The scene gives no dir, and the prop has to stay still until StartMotion is called.
  game.Load(R"({"objects": [{"name": "Base", "position": [0, 0.2, 0], "children": [
    {"name": "Bob", "components": [{"type": "UpDownMotion", "motionSpeed": 1, "motionOffset": 0.5}]}]}]})");
  game.Frames(5);
  engine::Node& bob = game.Find("Bob")->node();
  EXPECT_FLOAT_EQ(bob.localPosition().y, 0.0f) << "dir 0: still";
  game.FindComponent<UpDownMotion>("Bob")->StartMotion();
  // Below any height the prop can reach, so the first frame replaces it.
  float highest = -1.0f;
  // Ten frames of 0.1 cover a path of 1.0, enough to climb from 0 past 0.7 and start back down.
  for (int i = 0; i < 10; ++i) {
    game.Frames(1);
    highest = std::max(highest, bob.localPosition().y);
  }
  EXPECT_GT(highest, 0.7f);
  // The edge is noticed only after a move, so one stride of speed 1 * 0.1 s may go beyond it. The
  // 1e-4 is for float rounding.
  EXPECT_LE(highest, 0.7f + 0.1f + 1e-4f) << "past the turning height by at most one frame";
  float lowest = 10.0f;
  // If it turned at 0.8, the prop is now near 0.6 and needs about ten frames to pass -0.3, so
  // twelve are enough.
  for (int i = 0; i < 12; ++i) {
    game.Frames(1);
    lowest = std::min(lowest, bob.localPosition().y);
  }
  EXPECT_LT(lowest, -0.3f);
  EXPECT_GE(lowest, -0.3f - 0.1f - 1e-4f);
}

// waypoints is the JSON text of the route's children, separated by commas and visited in that
// order; cartAt is the JSON text of a position. The speed is fixed at 10, which makes one unit per
// 0.1 s frame.
std::string Journey(const std::string& waypoints, const char* cartAt, float waitTime) {
  return R"({"objects": [
    {"id": "route", "name": "Route", "children": [)" +
         waypoints + R"(]},
    {"id": "cart", "name": "Cart", "position": )" +
         cartAt + R"(, "components": [{"type": "WaypointMovement", "wapoints": "#route",
      "movingObject": "#cart", "speed": 10, "waitTime": )" +
         std::to_string(waitTime) + "}]}]}";
}

TEST(Waypoints, WithOneWaypointTheMoverArrivesAndWaitsThereForever) {
  GameWorld game(0.1);
  game.Load(Journey(R"({"name": "Only", "position": [0, 0, 3]})", "[0, 0, 0]", 0.5f));
  // Three units at speed 10 take 0.3 s, so the cart has arrived even with the first, timeless
  // frame counted in.
  game.RunFor(0.55);
  EXPECT_NEAR(game.Find("Cart")->node().position().z, 3.0f, 1e-4f) << "arrived exactly";
  // Long enough for the 0.5 s wait to run out several times. With a single waypoint the next
  // target is the same one, and the exact comparison below allows no drift.
  game.RunFor(3.0);
  EXPECT_EQ(game.Find("Cart")->node().position(), Vec3(0, 0, 3));
}

TEST(Waypoints, AMoverStartingOnItsFirstWaypointWaitsBeforeItSetsOffAndLoops) {
  GameWorld game(0.1);
  game.Load(Journey(R"({"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 2]})",
                    "[0, 0, 0]", 1.0f));
  game.RunFor(0.85);
  EXPECT_EQ(game.Find("Cart")->node().position(), Vec3(0, 0, 0)) << "still waiting at A";
  // About 1.35 s in all, so the 1 s wait is over and at least one stride of a unit has been made.
  game.RunFor(0.5);
  EXPECT_GT(game.Find("Cart")->node().position().z, 0.5f) << "on its way to B";
  // The cart reaches B after about 1.2 s and leaves it after about 2.2 s. At 3.35 s a mover that
  // did not loop would still stand at z = 2 and fail the check.
  game.RunFor(2.0);
  EXPECT_LT(game.Find("Cart")->node().position().z, 2.0f) << "after waiting at B, back towards A";
}

TEST(Waypoints, FollowsAWaypointThatMoves) {
  GameWorld game(0.1);
  game.Load(Journey(R"({"name": "Far", "position": [0, 0, 100]})", "[0, 0, 0]", 0.0f));
  // Covers only about 5 of the 100 units, so the waypoint is moved while the cart is still
  // travelling.
  game.RunFor(0.5);
  game.Find("Far")->node().SetPosition(Vec3(0, 0, -100));
  const float z = game.Find("Cart")->node().position().z;
  game.RunFor(0.5);
  // A target position stored at the start would keep z growing; it falls only if the waypoint's
  // position is read again on the way.
  EXPECT_LT(game.Find("Cart")->node().position().z, z);
}

}  // namespace
}  // namespace game::test
