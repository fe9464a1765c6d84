// Forces in their four modes, and explosion forces against hand-computed pushes.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

namespace engine::test {
namespace {

std::string Join(const Vec3& v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

// A 2 kg ball floating free at `at`, with no drag.
std::string FloatingBall(const Vec3& at) {
  return R"({"objects": [{"name": "Ball", "position": [)" + Join(at) + R"(], "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0},
    {"type": "SphereCollider", "radius": 0.5}]}]})";
}

struct ModeCase {
  ForceMode mode;
  float expectedVelocity;  // after one step, for a push of 10 along x on 2 kg
};
void PrintTo(const ModeCase& c, std::ostream* os) {
  static const char* const kNames[] = {"force", "acceleration", "impulse", "velocity_change"};
  *os << kNames[static_cast<int>(c.mode)];
}

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirModeSays) {
  world.Load(FloatingBall(Vec3(0.0f)));
  Get<Rigidbody>("Ball")->AddForce(Vec3(10, 0, 0), GetParam().mode);
  Steps(1);
  EXPECT_NEAR(Get<Rigidbody>("Ball")->velocity().x, GetParam().expectedVelocity, 1e-5f);
  Steps(1);
  EXPECT_NEAR(Get<Rigidbody>("Ball")->velocity().x, GetParam().expectedVelocity, 1e-5f)
      << "a force lasts one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f * 0.02f / 2.0f},
                                           ModeCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}),
                         ::engine::test::PrintedName());

struct ExplosionCase {
  const char* name;
  Vec3 body;  // where the ball floats; the explosion is at the origin
  float radius;
  float upwards;
  ForceMode mode;
  Vec3 velocity;  // hand-computed from force 10 on a 2 kg ball
};

class Explosions : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosions, PushAsTheFalloffAndTheUpwardModifierSay) {
  const ExplosionCase c = GetParam();
  world.Load(FloatingBall(c.body));
  Get<Rigidbody>("Ball")->AddExplosionForce(10.0f, Vec3(0.0f), c.radius, c.upwards, c.mode);
  Steps(1);
  const Vec3 v = Get<Rigidbody>("Ball")->velocity();
  EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
  EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
  EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
}

const float kDiagonal = 1.0f / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Table, Explosions,
    ::testing::Values(
        // d = 1 of 4: 10 × 0.75 = 7.5 N·s on 2 kg.
        ExplosionCase{"Inside", {0, 0, 1}, 4, 0, ForceMode::Impulse, {0, 0, 3.75f}},
        // d = 3 of 4: 10 × 0.25.
        ExplosionCase{"NearTheEdge", {0, -3, 0}, 4, 0, ForceMode::Impulse, {0, -1.25f, 0}},
        ExplosionCase{"AtTheEdge", {4, 0, 0}, 4, 0, ForceMode::Impulse, {0, 0, 0}},
        ExplosionCase{"Beyond", {0, 0, 5}, 4, 0, ForceMode::Impulse, {0, 0, 0}},
        // Nothing lies within a radius of 0: no push near or far, lifted or not.
        ExplosionCase{"RadiusZero", {0, 0, 30}, 0, 0, ForceMode::Impulse, {0, 0, 0}},
        ExplosionCase{"RadiusZeroAtTheCentre", {0, 0, 0}, 0, 2, ForceMode::Impulse, {0, 0, 0}},
        // Lowered by 1, the centre sits at (0, -1, 0): the push runs along (0, 1, 1).
        ExplosionCase{"UpwardModifier",
                      {0, 0, 1},
                      4,
                      1,
                      ForceMode::Impulse,
                      {0, 3.75f * kDiagonal, 3.75f * kDiagonal}},
        // At the centre itself only the lift gives a direction.
        ExplosionCase{"UpwardModifierAtTheCentre", {0, 0, 0}, 4, 2, ForceMode::Impulse, {0, 5, 0}},
        // As a force it acts over one step: 7.5 N × 0.02 s on 2 kg.
        ExplosionCase{"AsAForce", {1, 0, 0}, 4, 0, ForceMode::Force, {0.075f, 0, 0}}),
    [](const ::testing::TestParamInfo<ExplosionCase>& info) {
      return std::string(info.param.name);
    });

struct ConstantCase {
  const char* name;
  Vec3 force, relativeForce, torque;
  Vec3 velocity, angularVelocity;  // after five steps on a 2 kg ball of radius 0.5, turned 90°
};

class ConstantForces : public PhysicsTest, public ::testing::WithParamInterface<ConstantCase> {};

TEST_P(ConstantForces, PushEveryStepWhileEnabled) {
  const ConstantCase c = GetParam();
  world.Load(R"({"objects": [{"name": "Ball", "rotation": [0, 90, 0], "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0},
    {"type": "SphereCollider", "radius": 0.5},
    {"type": "ConstantForce", "force": [)" +
             Join(c.force) + R"(], "relativeForce": [)" + Join(c.relativeForce) +
             R"(], "torque": [)" + Join(c.torque) + R"(]}]}]})");
  Rigidbody* rb = Get<Rigidbody>("Ball");
  Steps(5);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(rb->velocity()[axis], c.velocity[axis], 1e-4f) << axis;
    EXPECT_NEAR(rb->angularVelocity()[axis], c.angularVelocity[axis], 1e-4f) << axis;
  }
  Get<ConstantForce>("Ball")->SetEnabled(false);
  Steps(5);
  EXPECT_NEAR(glm::length(rb->velocity() - c.velocity), 0.0f, 1e-4f) << "disabled, it stops";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstantForces,
    ::testing::Values(
        // 10 N on 2 kg for five steps of 0.02 s: 0.5 units/s.
        ConstantCase{"AlongTheWorldAxes", {0, 10, 0}, {}, {}, {0, 0.5f, 0}, {}},
        // The ball's forward is turned to the world's right.
        ConstantCase{"AlongTheBodysOwnAxes", {}, {0, 0, 10}, {}, {0.5f, 0, 0}, {}},
        // 1 N·m on an inertia of 2/5 × 2 × 0.5² = 0.2 for 0.1 s: 0.5 rad/s.
        ConstantCase{"Torque", {}, {}, {0, 1, 0}, {}, {0, 0.5f, 0}}),
    [](const ::testing::TestParamInfo<ConstantCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(PhysicsTest, ForcesOnKinematicBodiesDoNothing) {
  world.Load(FloatingBall(Vec3(0.0f)));
  Rigidbody* rb = Get<Rigidbody>("Ball");
  rb->SetIsKinematic(true);
  rb->AddForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
  rb->AddExplosionForce(100, Vec3(0, -1, 0), 5);
  Steps(5);
  EXPECT_EQ(PositionOf("Ball"), Vec3(0.0f));
}

}  // namespace
}  // namespace engine::test
