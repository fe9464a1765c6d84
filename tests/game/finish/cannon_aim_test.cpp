// The cannon's aim: the arrow's swing, the barrel following it, the tap that shoots (also over
// the interface) and the hip's flight; and the pick of the level's final set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "game/camera/camera_controller.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/randomize_final_mini_game.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Vec3;

// The cannon at (0, 2, 0) pointing along +z; the arrow 10 units ahead swinging in y; the hip far
// away, kinematic as the ending leaves it (its jetpack switched off, so that the jetpack's start
// does not free the bones again); a full-window interface panel over everything.
std::string AimScene(float speed) {
  // The hip starts at scale 0, as if already shrunk into the cannon, so that a shot can be seen to
  // grow it back. Its place at x = 30 makes the jump to the muzzle unmistakable.
  return R"({"objects": [
  {"name": "Camera", "components": [{"type": "CameraController", "offsets": [{"yOffset": 1}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "Image"}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "Jetpack", "enabled": false, "bones": ["#hip/Rigidbody", "#leg/Rigidbody"],
     "midSpine": "#hip/Rigidbody"}], "children": [
    {"id": "hip", "name": "Hip", "tag": "Hip", "position": [30, 0, 0], "scale": [0, 0, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"id": "leg", "name": "Leg", "position": [30, -1, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]},
  {"id": "barrel", "name": "Barrel", "position": [0, 2, 0]},
  {"id": "smoke", "name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"name": "Arrow", "tag": "AimArrow", "position": [0, 0, 10], "components": [
    {"type": "AimArrow", "cannon": "#barrel", "cannonSmokeFX": "#smoke/ParticleSystem",
     "movementSpeed": )" +
         std::to_string(speed) + R"(, "shootForce": 10}]}
]})";
}

// The world is made in Open and not with the fixture, because the frame length is fixed when it is
// constructed and differs between tests.
class CannonAimTest : public ::testing::Test {
 protected:
  // The bounds are set before the first frame, so the arrow is already at `minY` when that frame
  // runs. It stays there until StartAiming, which is left to the tests.
  void Open(float speed, float minY, float maxY, double frameSeconds = 1.0 / 60.0) {
    world = std::make_unique<GameWorld>(frameSeconds);
    world->Load(AimScene(speed));
    arrow = world->FindComponent<AimArrow>("Arrow");
    arrow->SetMinMax(minY, maxY);
    world->Frames(1);
  }
  float ArrowY() { return world->Find("Arrow")->node().localPosition().y; }
  engine::Node& Hip() { return world->Find("Hip")->node(); }
  engine::Node& Barrel() { return world->Find("Barrel")->node(); }

  std::unique_ptr<GameWorld> world;
  // Owned by the world and looked up again by each Open; a copy kept from before an Open must not
  // be used after it.
  AimArrow* arrow = nullptr;
};

TEST_F(CannonAimTest, ATapBeforeTheAimDoesNothing) {
  Open(1, 0, 1);
  world->Tap(engine::Vec2(200, 300));
  world->Frames(2);
  EXPECT_FALSE(arrow->IsAiming());
  EXPECT_EQ(Hip().position(), Vec3(30, 0, 0));
  // The tap was two frames ago. If it were remembered, this first frame of aiming would shoot and
  // IsAiming would be false.
  arrow->StartAiming();
  world->Frames(1);
  EXPECT_TRUE(arrow->IsAiming()) << "the earlier tap is not kept for later";
}

// One frame at speed 6 moves the arrow 6 / 60 = 0.1, from -1 to -0.9. The scene puts it at height
// 0, so the -1 comes from SetMinMax alone.
TEST_F(CannonAimTest, SetMinMaxPutsTheArrowAtTheBottomAndTheFirstSwingGoesUp) {
  Open(6, -1, 1);
  EXPECT_FLOAT_EQ(ArrowY(), -1.0f);
  arrow->StartAiming();
  world->Frames(1);
  EXPECT_NEAR(ArrowY(), -0.9f, 1e-4f);
}

// A frame of 0.25 s at speed 4 moves the arrow by 1. With the top at 2.5 it runs on to 3, turns
// there and comes back through 2: the height is not clamped to the bounds, just the direction
// changes. With both bounds at 0 it turns after each step and alternates between 1 and 0.
TEST_F(CannonAimTest, TheArrowTurnsAtMostOnceAFrameFromWhereverItIs) {
  struct Case {
    const char* name;
    float speed, minY, maxY;
    std::vector<float> heights;  // after each frame of 0.25 s
  } cases[] = {
      {"a long frame passes the top", 4, 0, 2.5f, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
      {"equal bounds turn every frame", 4, 0, 0, {1, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.speed, c.minY, c.maxY, 0.25);
    arrow->StartAiming();
    for (size_t i = 0; i < c.heights.size(); ++i) {
      world->Frames(1);
      EXPECT_NEAR(ArrowY(), c.heights[i], 1e-4f) << "frame " << i;
    }
  }
}

TEST_F(CannonAimTest, TheBarrelPointsAtTheArrowWithWorldUp) {
  Open(3, 0, 8);
  arrow->StartAiming();
  // Forty frames at speed 3 lift the arrow by 40 * 3 / 60 = 2, to about the height of the barrel.
  world->Frames(40);
  const Vec3 toArrow =
      glm::normalize(world->Find("Arrow")->node().position() - Barrel().position());
  EXPECT_NEAR(glm::dot(Barrel().forward(), toArrow), 1.0f, 1e-4f);
  // A level right axis rules out roll but would also fit a barrel lying upside down, so the up
  // axis is checked as well.
  EXPECT_NEAR(Barrel().right().y, 0.0f, 1e-4f) << "no roll";
  EXPECT_GT(Barrel().up().y, 0.0f);
}

TEST_F(CannonAimTest, ATapOverTheInterfaceShootsInTheSameFrameAndKeepsTheBarrelsAim) {
  Open(3, 0, 8);
  arrow->StartAiming();
  world->Frames(30);
  const engine::Vec2 onPanel(270, 480);
  world->Tap(onPanel);
  world->Frames(1);
  // Without this the test could pass with a tap that missed the interface, and so would say
  // nothing about shooting through it.
  ASSERT_TRUE(engine::EventSystem::IsPointerOverGameObject()) << "the tap lands on the panel";
  EXPECT_FALSE(arrow->IsAiming());
  const Vec3 aim = Barrel().forward();
  // The muzzle is worked out from the barrel's own direction, so the check holds at whatever
  // height the arrow was when the tap came.
  const Vec3 muzzle = Barrel().position() + aim * 2.0f;
  // At 10 units a second the hip covers at most 10 / 60, about 0.17, in the frame of the shot.
  EXPECT_LT(glm::length(Hip().position() - muzzle), 10.0f / 60.0f + 1e-3f)
      << "the hip starts 2 units along the barrel, then flies";
  EXPECT_FALSE(world->FindComponent<engine::Rigidbody>("Leg")->isKinematic()) << "ragdoll released";
  auto* hipBody = world->FindComponent<engine::Rigidbody>("Hip");
  // The hip stays kinematic and without gravity, unlike the released leg: the flight moves it in a
  // straight line, and gravity would bend that line.
  EXPECT_TRUE(hipBody->isKinematic());
  EXPECT_FALSE(hipBody->useGravity());
  EXPECT_EQ(CameraController::instance->GetTarget(), &Hip());
  EXPECT_TRUE(world->FindComponent<engine::ParticleSystem>("Smoke")->isPlaying());

  // The arrow moves away; the barrel and the flight keep the aim of the tap.
  arrow->SetMinMax(-20, -10);
  // Measured from here, after the frame of the shot, so the jump to the muzzle does not count as
  // flown distance.
  const Vec3 start = Hip().position();
  world->RunFor(1.0);
  EXPECT_NEAR(glm::dot(Barrel().forward(), aim), 1.0f, 1e-5f);
  const Vec3 flown = Hip().position() - start;
  // `shootForce` works as a speed: 10 for one second gives 10 units. The tolerance of 0.2 is a
  // little more than one frame of flight.
  EXPECT_NEAR(glm::length(flown), 10.0f, 0.2f);
  EXPECT_NEAR(glm::dot(glm::normalize(flown), aim), 1.0f, 1e-4f);
  EXPECT_EQ(Hip().localScale(), Vec3(1.0f)) << "the hip is grown back";
}

TEST_F(CannonAimTest, TheFlightLastsFiveSecondsOfGameTimeAndStopsWhenTimeIsFrozen) {
  Open(3, 0, 8);
  arrow->StartAiming();
  // Here the tap comes in the same frame in which the aim begins, with no frame between, and it
  // still shoots.
  world->Tap(engine::Vec2(200, 300));
  world->Frames(1);
  const Vec3 start = Hip().position();
  engine::Time::SetTimeScale(0.5f);
  // RunFor counts real seconds, so 2 s at half speed are 1 s of flight, or 10 units.
  world->RunFor(2.0);
  EXPECT_NEAR(glm::length(Hip().position() - start), 10.0f, 0.2f) << "1 s of game time";
  engine::Time::SetTimeScale(0.0f);
  const Vec3 frozen = Hip().position();
  world->RunFor(1.0);
  EXPECT_EQ(Hip().position(), frozen);
  engine::Time::SetTimeScale(1.0f);
  // One second is already flown and four are left, so running for six also shows that the hip
  // stops: 5 s * 10 = 50 units, not 70.
  world->RunFor(6.0);
  EXPECT_NEAR(glm::length(Hip().position() - start), 50.0f, 0.4f) << "5 s of flight in all";
}

// Three final set-ups, each an inactive group with its own arrow place and heights.
std::string PickScene(const std::string& settings) {
  // `settings` follows a field that already ends in a comma, so it must begin with a field name
  // and have no comma at its end.
  return R"({"objects": [
  {"id": "a", "name": "SetUpA", "active": false},
  {"id": "b", "name": "SetUpB", "active": false},
  {"id": "c", "name": "SetUpC", "active": false},
  {"id": "arrow", "name": "Arrow", "tag": "AimArrow", "components": [{"type": "AimArrow"}]},
  {"name": "Picker", "components": [{"type": "RandomizeFinalMiniGame", "aimArrow": "#arrow/AimArrow",)" +
         settings + R"(}]}
]})";
}

// In the third set-up the height of the place, 3, differs from `minY`, 5, so a test can tell which
// of the two the arrow ends up with.
const char* kThreeSetUps = R"("finalMiniGames": [
    {"target": "#a", "aimArrowPosition": [0, 1, 10], "minY": 1, "maxY": 3},
    {"target": "#b", "aimArrowPosition": [0, 2, 20], "minY": 2, "maxY": 4},
    {"target": "#c", "aimArrowPosition": [0, 3, 30], "minY": 5, "maxY": 9}])";

// The result is ordered like the list of set-ups, so a picked index can be used on it directly.
// The lookup through the world finds inactive objects too, which the static GameObject::Find does
// not.
std::vector<bool> ActiveSetUps(GameWorld& game) {
  std::vector<bool> out;
  for (const char* name : {"SetUpA", "SetUpB", "SetUpC"})
    out.push_back(game.Find(name)->activeSelf());
  return out;
}

TEST(FinalSetUpPick, TheTestIndexPicksTheSameSetUpOnEveryLoad) {
  // Several loads are needed because a random pick could hit the third set-up once by chance. The
  // index counts from 0, so 2 means SetUpC.
  for (int load = 0; load < 3; ++load) {
    GameWorld game;
    game.Load(PickScene(std::string(kThreeSetUps) + R"(, "test": true, "testIndex": 2)"));
    game.Frames(1);
    EXPECT_EQ(ActiveSetUps(game), (std::vector<bool>{false, false, true}));
    const Vec3 arrow = game.Find("Arrow")->node().position();
    // x and z come from `aimArrowPosition`, while the height is the `minY` of 5 and not the 3 of
    // that position.
    EXPECT_EQ(arrow, Vec3(0, 5, 30)) << "placed, then dropped to its lower height";
    EXPECT_EQ(game.FindComponent<RandomizeFinalMiniGame>("Picker")->Picked(), 2);
  }
}

TEST(FinalSetUpPick, TheRandomPickComesFromTheSharedRandomSequence) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    // Draws the expected value first and then seeds again with the same number, so the picker has
    // to make the same draw, Range(0, 3), as its first from the shared sequence. The upper bound
    // is excluded, which keeps the result a valid index.
    engine::Random::Seed(seed);
    const int expected = engine::Random::Range(0, 3);
    GameWorld game;
    // Seeding after the world is made keeps anything drawn during its construction from shifting
    // the pick.
    engine::Random::Seed(seed);
    game.Load(PickScene(kThreeSetUps));
    game.Frames(1);
    EXPECT_EQ(game.FindComponent<RandomizeFinalMiniGame>("Picker")->Picked(), expected)
        << "seed " << seed;
    std::vector<bool> active = ActiveSetUps(game);
    EXPECT_EQ(std::count(active.begin(), active.end(), true), 1);
    EXPECT_TRUE(active[expected]);
  }
}

TEST(FinalSetUpPick, ABadListOrIndexIsReportedAndNeverLeavesTheLevelHalfSet) {
  {
    // The inner blocks end the first world before the second one is made.
    GameWorld game;
    game.Load(PickScene(std::string(kThreeSetUps) + R"(, "test": true, "testIndex": 7)"));
    game.Frames(1);
    std::vector<bool> active = ActiveSetUps(game);
    // The seed is not set here, so which set-up is chosen is open; what counts is that exactly one
    // is active.
    EXPECT_EQ(std::count(active.begin(), active.end(), true), 1) << "a random set-up instead";
    EXPECT_EQ(
        engine::Debug::CountCaptured(
            "finish: testIndex 7 of Picker is outside its 3 final set-ups; picking at random"),
        1);
  }
  {
    // No set-up at all would leave the run without an ending: the level is refused at load.
    GameWorld game;
    EXPECT_EQ(game.world().LoadError(PickScene(R"("finalMiniGames": [])")),
              "test-scene: Picker: RandomizeFinalMiniGame.finalMiniGames: needs at least one "
              "final set-up (the list is empty): the run could never end");
  }
}

}  // namespace
}  // namespace game::test
