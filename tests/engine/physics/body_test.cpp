// Bodies and nodes: falling and landing, kinematic switches, freezes, MovePosition, nodes moved
// by code, bodies added and removed at run time, nested bodies written back.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// The ground's top face is at y = 0: its centre is at -0.5 and its box is 1 thick. A ball of
// radius 0.5 therefore rests at y = 0.5, 2.5 units below its start. The heights in the tests that
// share this scene follow from these numbers.
constexpr const char* kGroundAndBall = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Ball", "position": [0, 3, 0],
   "components": [{"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider", "radius": 0.5}]}
]})";

using Bodies = PhysicsTest;

TEST_F(Bodies, ADynamicBodyFallsAndRestsOnStaticGround) {
  world.Load(kGroundAndBall);
  // Twenty steps are 0.4 s, in which the ball drops about 0.82 units from 3. The bound of 2.9
  // leaves room, since this part asks just whether it falls at all.
  Steps(20);
  const float fallen = PositionOf("Ball").y;
  EXPECT_LT(fallen, 2.9f) << "gravity pulls the ball and its node follows";
  Steps(200);
  EXPECT_NEAR(PositionOf("Ball").y, 0.5f, 0.03f);
  EXPECT_NEAR(PositionOf("Ball").x, 0.0f, 1e-3f);
}

// No step is run here, so the checks see what loading made of the data, before gravity, drag or
// contacts could change it.
TEST_F(Bodies, DataSetsEveryFieldOfABody) {
  world.Load(R"({"objects": [
    {"name": "Box", "components": [
      {"type": "Rigidbody", "mass": 4, "drag": 0.5, "angularDrag": 2, "useGravity": false,
       "isKinematic": false, "freezePositionY": true, "freezeRotationX": true,
       "velocity": [1, 2, 3], "angularVelocity": [0, 1, 0]},
      {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "isTrigger": false}]}
  ]})");
  Rigidbody* rb = Get<Rigidbody>("Box");
  EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 2.0f);
  EXPECT_FALSE(rb->useGravity());
  // An exact match of the flags, so a freeze that the data did not ask for fails the test as well.
  EXPECT_EQ(rb->constraints(),
            RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX);
  // The frozen axis takes no part of the starting velocity.
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 3));
  // Rotation is frozen about x alone, so the spin about y survives whole, while the frozen y
  // position above did cost the velocity its y part.
  EXPECT_EQ(rb->angularVelocity(), Vec3(0, 1, 0));
  // The centre of mass sits at the collider.
  EXPECT_NEAR(rb->worldCenterOfMass().y, 1.0f, 1e-5f);
}

TEST_F(Bodies, KinematicOnAndOffKeepsThePose) {
  world.Load(kGroundAndBall);
  // Fifteen steps give the ball some speed, about 2.9 units/s downwards, so that the switch to
  // kinematic has something to clear.
  Steps(15);
  Rigidbody* rb = Get<Rigidbody>("Ball");
  rb->SetIsKinematic(true);
  // Taken after the switch, so the exact comparisons below cover both the time held and the moment
  // of switching back.
  const Vec3 held = PositionOf("Ball");
  const Quat turn = Find("Ball")->node().rotation();
  Steps(30);
  EXPECT_EQ(PositionOf("Ball"), held) << "a kinematic body stays where its node is";
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));
  rb->SetIsKinematic(false);
  EXPECT_EQ(PositionOf("Ball"), held);
  EXPECT_EQ(Find("Ball")->node().rotation(), turn);
  Steps(1);
  // It falls again from rest: one step of gravity.
  EXPECT_NEAR(rb->velocity().y, -9.81f * Engine::kFixedStep, 1e-3f);
  // Velocity is updated before position, so even the first step from rest moves the ball, by 9.81
  // * 0.02 * 0.02, about 0.0039 units. Any speed kept from the first fall would add some 0.06 and
  // break the tolerance.
  EXPECT_NEAR(PositionOf("Ball").y, held.y - 9.81f * Engine::kFixedStep * Engine::kFixedStep,
              1e-4f);
}

TEST_F(Bodies, GravitySwitchesAtAnyMoment) {
  world.Load(kGroundAndBall);
  Rigidbody* rb = Get<Rigidbody>("Ball");
  rb->SetUseGravity(false);
  Steps(20);
  // With gravity off and no other force the ball must not creep at all, hence the comparison with
  // its start height and not with a range.
  EXPECT_FLOAT_EQ(PositionOf("Ball").y, 3.0f);
  rb->SetUseGravity(true);
  Steps(20);
  EXPECT_LT(PositionOf("Ball").y, 2.9f);
}

TEST_F(Bodies, AFreezeHoldsAndClearingItFreesTheAxis) {
  world.Load(kGroundAndBall);
  Rigidbody* rb = Get<Rigidbody>("Ball");
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // VelocityChange leaves out the mass of 2, so the push along x is exactly 1 unit/s. The y part
  // works against the freeze on that axis.
  rb->AddForce(Vec3(1, 5, 0), ForceMode::VelocityChange);
  rb->AddTorque(Vec3(3, 3, 3), ForceMode::VelocityChange);
  Steps(30);
  EXPECT_FLOAT_EQ(PositionOf("Ball").y, 3.0f) << "neither gravity nor the push moves a frozen axis";
  // 30 steps at 1 unit/s are 0.6 units.
  EXPECT_NEAR(PositionOf("Ball").x, 30 * Engine::kFixedStep, 1e-3f) << "free axes still move";
  // Quat takes w first, so this is the identity: the torque on three frozen axes turned nothing.
  EXPECT_EQ(Find("Ball")->node().rotation(), Quat(1, 0, 0, 0));
  rb->SetConstraints(RigidbodyConstraints::None);
  Steps(20);
  EXPECT_LT(PositionOf("Ball").y, 2.9f);
  // The torque is given anew because the first one was spent on frozen axes. At 2 rad/s five steps
  // turn the ball by about 0.2 rad, enough to leave the identity.
  rb->AddTorque(Vec3(0, 2, 0), ForceMode::VelocityChange);
  Steps(5);
  EXPECT_NE(Find("Ball")->node().rotation(), Quat(1, 0, 0, 0));
}

TEST_F(Bodies, MovePositionArrivesInTheNextStep) {
  world.Load(R"({"objects": [
    {"name": "Mover", "components": [{"type": "Rigidbody", "isKinematic": true},
                                     {"type": "BoxCollider"}]},
    {"name": "Faller", "position": [5, 0, 0], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}
  ]})");
  Steps(1);
  Rigidbody* mover = Get<Rigidbody>("Mover");
  // Both targets are set before the same step, and neither may cancel the other.
  mover->MovePosition(Vec3(0, 2, 0));
  mover->MoveRotation(EulerDegrees(Vec3(0, 90, 0)));
  EXPECT_EQ(PositionOf("Mover"), Vec3(0.0f)) << "the move happens in the physics step";
  Steps(1);
  EXPECT_EQ(PositionOf("Mover"), Vec3(0, 2, 0));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1 instead of the components.
  EXPECT_NEAR(glm::abs(glm::dot(Find("Mover")->node().rotation(), EulerDegrees(Vec3(0, 90, 0)))),
              1.0f, 1e-5f);
  // Further steps without a new target show that the speed needed to reach the old one does not
  // carry the body on.
  Steps(2);
  EXPECT_EQ(PositionOf("Mover"), Vec3(0, 2, 0)) << "it stays once there";

  Rigidbody* faller = Get<Rigidbody>("Faller");
  // Gravity is off for this body, so nothing pulls it from the target within the step and the
  // comparison can be exact.
  faller->MovePosition(Vec3(5, 1, 0));
  Steps(1);
  EXPECT_EQ(PositionOf("Faller"), Vec3(5, 1, 0)) << "a dynamic body is placed there";
}

// Gravity is off for the crate, so no ground is needed and no friction slows it. What moves it
// comes from the paddle.
TEST_F(Bodies, AKinematicMoverPushesWhatItMeets) {
  world.Load(R"({"objects": [
    {"name": "Paddle", "position": [-2, 0.5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
    {"name": "Crate", "position": [0, 0.5, 0],
     "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}
  ]})");
  Rigidbody* paddle = Get<Rigidbody>("Paddle");
  for (int i = 1; i <= 60; ++i) {
    // The target is worked out from the start and not from the current pose, so errors do not add
    // up. 0.05 per step is 2.5 units/s, and after 60 steps the paddle stands at x = 1, beyond
    // where the crate began.
    paddle->MovePosition(Vec3(-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f));
    Steps(1);
  }
  EXPECT_GT(PositionOf("Crate").x, 0.5f) << "the paddle carried the crate along +x";
  EXPECT_GT(Get<Rigidbody>("Crate")->velocity().x, 0.5f);
}

TEST_F(Bodies, ANodeMovedByCodeTakesItsBodyAlong) {
  world.Load(kGroundAndBall);
  Steps(10);
  Find("Ball")->node().SetPosition(Vec3(4, 6, 0));
  Steps(1);
  EXPECT_NEAR(PositionOf("Ball").x, 4.0f, 1e-5f);
  // The ball goes on falling in the step after the move, by about 0.04 units, so y is given a
  // bound just below 6 and not an exact value.
  EXPECT_GT(PositionOf("Ball").y, 5.9f);
  // The ray ends at y = 5, well above the ground, so the ball is the one thing it can hit.
  EXPECT_TRUE(Physics::Raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), 5.0f))
      << "queries see the body where the node went";
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 2, -5), Vec3(0, 0, 1), 10.0f));
}

TEST_F(Bodies, AStaticColliderMovedByCodeMovesAndWakesWhatRestsOnIt) {
  world.Load(kGroundAndBall);
  Steps(250);
  // The rest of the test means something just when the ball sleeps: an awake ball would fall after
  // the ground without being woken.
  ASSERT_TRUE(Get<Rigidbody>("Ball")->IsSleeping());
  Find("Ground")->node().SetPosition(Vec3(0, -3, 0));
  Steps(60);
  // The ground's top is now at -2.5, so the ball of radius 0.5 rests at -2. The fall of 2.5 units
  // takes about 36 of the 60 steps.
  EXPECT_NEAR(PositionOf("Ball").y, -2.0f, 0.05f) << "the ball fell onto the moved ground";
}

TEST_F(Bodies, ReparentingAColliderChangesTheBodyItBelongsTo) {
  world.Load(R"({"objects": [
    {"name": "Cart", "components": [{"type": "Rigidbody", "useGravity": false},
                                    {"type": "BoxCollider"}]},
    {"name": "Crate", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]}
  ]})");
  Collider* crate = Get<Collider>("Crate");
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
  // The new parent stands at the origin, and the crate must keep its place in the world, as the
  // check of x = 3 below shows.
  crate->node().SetParent(&Find("Cart")->node());
  Steps(1);
  EXPECT_EQ(crate->attachedRigidbody(), Get<Rigidbody>("Cart"));
  Get<Rigidbody>("Cart")->SetVelocity(Vec3(0, 0, 1));
  Steps(10);
  // 10 steps at 1 unit/s are 0.2 units. The crate has no Rigidbody, so it moves as a part of the
  // cart's body.
  EXPECT_NEAR(PositionOf("Crate").z, 0.2f, 1e-3f) << "the crate rides with the cart";
  EXPECT_NEAR(PositionOf("Crate").x, 3.0f, 1e-3f);
  crate->node().SetParent(nullptr);
  // The cart keeps its speed and goes on to z = 0.4, while the detached crate has to stay at 0.2.
  Steps(10);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr) << "detached, it is static again";
  EXPECT_NEAR(PositionOf("Crate").z, 0.2f, 1e-3f);
}

TEST_F(Bodies, ABodyAddedAtRunTimeFliesAndOneRemovedComesToRest) {
  world.Load(R"({"objects": [
    {"name": "Bone", "components": [{"type": "Rigidbody", "isKinematic": true},
                                    {"type": "CapsuleCollider", "radius": 0.2, "height": 1}],
     "children": [{"name": "Armor", "position": [0, 0.5, 0],
                   "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]}
  ]})");
  GameObject* armor = Find("Armor");
  // The armor's collider starts as a part of the bone's body, since the nearest Rigidbody above it
  // is the bone's.
  ASSERT_EQ(armor->GetComponent<Collider>()->attachedRigidbody(), Get<Rigidbody>("Bone"));
  // The piece flies off: detached where it is, given a body of its own and an impulse.
  armor->node().SetParent(nullptr);
  auto* rb = armor->AddComponent<Rigidbody>();
  rb->AddForce(Vec3(1, 10, 0), ForceMode::Impulse);
  // The collider changes over to the new body at once, without a step, and the impulse shows in
  // the velocity just as early: 10 on a mass of 1 gives 10 units/s.
  EXPECT_EQ(armor->GetComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->velocity().y, 10.0f, 1e-4f);
  Steps(10);
  EXPECT_GT(PositionOf("Armor").y, 1.0f);
  // The shard comes to rest: its body goes and it stays where it is, static.
  Destroy(rb);
  Steps(1);
  // Taken after the step that follows the removal, so the exact comparison below covers the time
  // without a body.
  const Vec3 rest = PositionOf("Armor");
  Steps(20);
  EXPECT_EQ(PositionOf("Armor"), rest);
  EXPECT_EQ(armor->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast(rest + Vec3(0, 2, 0), Vec3(0, -1, 0), 3.0f))
      << "its collider still stands there";
}

TEST_F(Bodies, NestedBodiesComeOutRightWhenWrittenBack) {
  // A parent and a child body both falling freely: each node must end where its body is.
  world.Load(R"({"objects": [
    {"name": "Parent", "position": [0, 10, 0], "rotation": [0, 30, 0],
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}],
     "children": [{"name": "Child", "position": [3, 0, 0],
                   "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]}
  ]})");
  // Over 25 steps the parent turns by 1 rad. A child dragged along by its parent's node would
  // swing far off on its arm of 3 units, which the z check would catch.
  Get<Rigidbody>("Parent")->SetAngularVelocity(Vec3(0, 2, 0));
  Get<Rigidbody>("Child")->SetVelocity(Vec3(1, 0, 0));
  Steps(25);
  const float t = 25 * Engine::kFixedStep;
  // Bullet integrates velocity first, then position, each step.
  const float drop = 9.81f * Engine::kFixedStep * Engine::kFixedStep * 25 * 26 / 2;
  // Step k falls by k * 9.81 * 0.02 * 0.02, and 1 to 25 add up to 325, so the drop is about 1.275.
  // The smooth formula for 0.5 s gives 1.226, which is outside the tolerance.
  EXPECT_NEAR(PositionOf("Parent").y, 10.0f - drop, 0.01f);
  // The parent's turn of 30 degrees puts the child at about (2.6, 10, -1.5) in the world. From
  // there it should move 0.5 along x and keep its z.
  const Vec3 start = Vec3(0, 10, 0) + EulerDegrees(Vec3(0, 30, 0)) * Vec3(3, 0, 0);
  EXPECT_NEAR(PositionOf("Child").x, start.x + t, 0.01f) << "the child keeps its own motion";
  EXPECT_NEAR(PositionOf("Child").y, 10.0f - drop, 0.01f);
  EXPECT_NEAR(PositionOf("Child").z, start.z, 0.01f) << "the parent's turn does not drag it";
}

TEST_F(Bodies, AChildBodyAtRestStaysPutWhenItsParentBodyMoves) {
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Cart", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}],
     "children": [{"name": "Crate", "position": [3, -4.5, 0],
                   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]}
  ]})");
  // The crate's local height of -4.5 under a cart at 5 puts it at 0.5, already on the ground, so
  // these steps serve to let it fall asleep.
  Steps(250);
  ASSERT_TRUE(Get<Rigidbody>("Crate")->IsSleeping());
  const Vec3 rest = PositionOf("Crate");
  Get<Rigidbody>("Cart")->SetVelocity(Vec3(0, 0, 1));
  Steps(20);
  EXPECT_NEAR(PositionOf("Cart").z, 0.4f, 1e-3f);
  // The cart's node moved by 0.4 and the crate's node hangs below it, so the crate's local
  // position has to be corrected even though its body sleeps.
  EXPECT_EQ(PositionOf("Crate"), rest) << "the sleeping crate is not dragged along";
  EXPECT_TRUE(Get<Rigidbody>("Crate")->IsSleeping());
}

TEST_F(Bodies, DisablingAnObjectTakesItsBodyOutAndBack) {
  world.Load(kGroundAndBall);
  // The pointer is kept from here on, so nothing has to be looked up by name while the ball is
  // inactive.
  GameObject* ball = Find("Ball");
  ball->SetActive(false);
  Steps(20);
  EXPECT_FLOAT_EQ(ball->node().position().y, 3.0f);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 6.5f));
  ball->SetActive(true);
  // The ball starts again from 3 and falls about 0.82 units in these steps, as a ball that was
  // never taken out would.
  Steps(20);
  EXPECT_LT(ball->node().position().y, 2.9f);
}

}  // namespace
}  // namespace engine::test
