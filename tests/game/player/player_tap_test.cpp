// The player's hold on the jetpack through the input path: one Activate or Stop each physics
// step, never through an interface element, and nothing once the jetpack is switched off.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// A pilot at warm heat (0.5 s of 1 s) with its tap, and a button in the middle of the window.
const char* kScene = R"({"objects": [
  {"id": "spine", "name": "Spine", "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider"}]},
  {"id": "pilot", "name": "Pilot", "components": [
    {"type": "Jetpack", "midSpine": "#spine/Rigidbody", "jetpackForceVector": [0, 1, 0],
     "jetpackForce": 100, "overheatingTimer": 1, "overheatingCooldownSpeed": 1},
    {"type": "PlayerTap", "jetpack": "#pilot/Jetpack"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                      {"type": "Image"}, {"type": "Button"}]}]}
]})";

const engine::Vec2 kOverButton{270.0f, 480.0f};  // the middle of the 540x960 window

// Each test starts with the scene loaded, one frame run and heat away from both ends, so five
// steps either way (0.1 s) meet neither zero nor the 1 s limit.
class PlayerTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::SetTouchSupported(false);
    game.Load(kScene);
    jetpack = game.FindComponent<Jetpack>("Pilot");
    ASSERT_NE(jetpack, nullptr);
    engine::test::SetState(*jetpack, "overheat", "0.5");
    game.Frames(1);
    spine = game.FindComponent<engine::Rigidbody>("Spine");
    ASSERT_NE(jetpack, nullptr);
    // Read after the settling frame, so whatever that frame does to the heat stays out of the
    // expected differences.
    startHeat = jetpack->Heat();
  }

  GameWorld game{0.02};  // one physics step a frame
  // Both pointers refer to components inside `game`'s scene; the fixture doesn't own them.
  Jetpack* jetpack = nullptr;
  engine::Rigidbody* spine = nullptr;
  float startHeat = 0.0f;
};

TEST(PlayerTap, OnlyAHoldOffTheInterfaceFires) {
  const struct {
    const char* input;
    // Runs once before the five frames; a hold it starts lasts through all of them.
    std::function<void(GameWorld&)> act;
    bool fires;
  } cases[] = {
      {"held off the interface", [](GameWorld& g) { g.PressAndHold(kOffInterface); }, true},
      {"held on a button", [](GameWorld& g) { g.PressAndHold(kOverButton); }, false},
      {"pressed and released in one frame", [](GameWorld& g) { g.Tap(kOffInterface); }, false},
      {"no touch", [](GameWorld&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // A new world for each case keeps one case's heat and spine velocity out of the next.
    GameWorld fresh{0.02};
    engine::Input::SetTouchSupported(false);
    fresh.Load(kScene);
    engine::test::SetState(*fresh.FindComponent<Jetpack>("Pilot"), "overheat", "0.5");
    fresh.Frames(1);
    auto* pilot = fresh.FindComponent<Jetpack>("Pilot");
    auto* body = fresh.FindComponent<engine::Rigidbody>("Spine");
    const float heat = pilot->Heat();
    c.act(fresh);
    fresh.Frames(5);
    if (c.fires) {
      // Five steps of 0.02 s add 0.1 s of heat; the 1e-4 tolerance is far below one step, so a
      // single missed or doubled step fails.
      EXPECT_NEAR(pilot->Heat(), heat + 5 * 0.02f, 1e-4f);
      // Gravity is off for the spine, so upward speed has to come from the thrust.
      EXPECT_GT(body->velocity().y, 0.0f);
    } else {
      EXPECT_NEAR(pilot->Heat(), heat - 5 * 0.02f, 1e-4f) << "it cools instead";
      EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
    }
    // Ends the hold that the first two cases leave down, and gives the release a frame before this
    // world goes away.
    fresh.Release(kOffInterface);
    fresh.Frames(1);
  }
}

TEST_F(PlayerTapTest, ReleasingStopsTheThrustAndTheJetpackCools) {
  game.PressAndHold(kOffInterface);
  game.Frames(5);
  const float heldHeat = jetpack->Heat();
  // Taken while still held; with no gravity on the spine, any later push would show as a change
  // from this speed.
  const float speed = spine->velocity().y;
  game.Release(kOffInterface);
  game.Frames(5);
  EXPECT_NEAR(jetpack->Heat(), heldHeat - 5 * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(spine->velocity().y, speed) << "no push after the release";
}

TEST_F(PlayerTapTest, AfterTheJetpackIsSwitchedOffTheHoldNoLongerPushes) {
  // Switched off before the press, so the spine is still at rest and `startHeat` still holds, as
  // no frame has run since.
  jetpack->Enable(false);
  game.PressAndHold(kOffInterface);
  game.Frames(5);
  EXPECT_NEAR(jetpack->Heat(), startHeat - 5 * 0.02f, 1e-4f) << "it cools as if released";
  EXPECT_FLOAT_EQ(spine->velocity().y, 0.0f);
}

}  // namespace
}  // namespace game::test
