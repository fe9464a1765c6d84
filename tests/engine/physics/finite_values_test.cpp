// Values that would poison the simulation: calls from code with non-finite numbers are refused
// and leave the body as it was; a ragdoll with one absurdly heavy bone or a capsule of radius 0
// stays finite and whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/debug.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One sum tests the three parts: a NaN or an infinity in any of them carries through, and opposite
// infinities add up to NaN.
bool Finite(const Vec3& v) { return std::isfinite(v.x + v.y + v.z); }

using FiniteValues = PhysicsTest;

// The name is pasted into the warning the test expects, so it must be spelled as the method
// reports it.
struct BadCall {
  const char* call;  // as the warning names it
  std::function<void(Rigidbody&)> make;
};

TEST_F(FiniteValues, ACallWithANonFiniteValueIsRefusedOnceAndChangesNothing) {
  const BadCall cases[] = {
      {"Rigidbody.AddForce", [](Rigidbody& rb) { rb.AddForce(Vec3(kNaN, 0, 0)); }},
      {"Rigidbody.AddForce",
       [](Rigidbody& rb) { rb.AddForce(Vec3(0, kInf, 0), ForceMode::Impulse); }},
      {"Rigidbody.AddTorque", [](Rigidbody& rb) { rb.AddTorque(Vec3(0, 0, -kInf)); }},
      {"Rigidbody.AddExplosionForce",
       [](Rigidbody& rb) { rb.AddExplosionForce(kInf, Vec3(0, -1, 0), 10.0f); }},
      {"Rigidbody.AddExplosionForce",
       [](Rigidbody& rb) { rb.AddExplosionForce(100.0f, Vec3(kNaN), 10.0f); }},
      {"Rigidbody.AddExplosionForce",
       [](Rigidbody& rb) { rb.AddExplosionForce(100.0f, Vec3(0, -1, 0), kInf); }},
      {"Rigidbody.SetVelocity", [](Rigidbody& rb) { rb.SetVelocity(Vec3(kNaN)); }},
      {"Rigidbody.SetAngularVelocity",
       [](Rigidbody& rb) { rb.SetAngularVelocity(Vec3(0, kInf, 0)); }},
      {"Rigidbody.MovePosition", [](Rigidbody& rb) { rb.MovePosition(Vec3(0, kNaN, 0)); }},
      {"Rigidbody.MoveRotation", [](Rigidbody& rb) { rb.MoveRotation(Quat(kNaN, 0, 0, 0)); }},
      {"Rigidbody.SetMass", [](Rigidbody& rb) { rb.SetMass(kInf); }},
      {"Rigidbody.SetDrag", [](Rigidbody& rb) { rb.SetDrag(kNaN); }},
      {"ConstantForce.SetForce",
       [](Rigidbody& rb) { rb.GetComponent<ConstantForce>()->SetForce(Vec3(kNaN)); }},
      {"ConstantForce.SetRelativeForce",
       [](Rigidbody& rb) { rb.GetComponent<ConstantForce>()->SetRelativeForce(Vec3(0, kInf, 0)); }},
      {"ConstantForce.SetTorque",
       [](Rigidbody& rb) { rb.GetComponent<ConstantForce>()->SetTorque(Vec3(0, 0, -kInf)); }},
  };
  int index = 0;
  for (const BadCall& c : cases) {
    SCOPED_TRACE(c.call);
    // A body of its own for each case: a refusal is told once per call and object in a run.
    const std::string name = "Box" + std::to_string(index++);
    world.Load(R"({"objects": [
      {"name": ")" +
               name + R"(", "position": [1, 2, 3], "components": [
        {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 1]},
        {"type": "ConstantForce"}, {"type": "BoxCollider"}]}]})");
    Steps(1);
    Rigidbody* rb = Get<Rigidbody>(name);
    const Vec3 velocity = rb->velocity();
    const Vec3 position = PositionOf(name);
    Debug::ClearCaptured();
    // Twice: a bad value that comes back on every frame is told of once.
    c.make(*rb);
    c.make(*rb);
    Steps(1);
    EXPECT_EQ(Debug::CountCaptured("check: " + std::string(c.call) + " on " + name +
                                   " was given a number that is not finite; the call is refused"),
              1);
    EXPECT_EQ(physics.health().nonFinite, 0);
    EXPECT_EQ(rb->velocity(), velocity);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.0f);
    const Vec3 moved = PositionOf(name) - position;
    EXPECT_NEAR(glm::length(moved - velocity * Engine::kFixedStep), 0.0f, 1e-4f)
        << "the body goes on as before";
    world.engine().DestroyImmediate(Find(name));
  }
}

TEST_F(FiniteValues, AZeroRotationIsRefusedAndTheBodyKeepsItsOwn) {
  world.Load(R"({"objects": [{"name": "Box", "rotation": [0, 30, 0], "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}]})");
  Steps(1);
  const Quat before = Find("Box")->node().rotation();
  Debug::ClearCaptured();
  Get<Rigidbody>("Box")->MoveRotation(Quat(0, 0, 0, 0));
  Steps(1);
  int refusals = 0;
  for (const std::string& line : Debug::Captured())
    if (line.find("glm::dot(rotation, rotation) > 0.0f does not hold") != std::string::npos)
      ++refusals;
  EXPECT_EQ(refusals, 1);
  EXPECT_LT(glm::length(Find("Box")->node().rotation() - before), 1e-5f);
}

// A node can still come to a pose no number says when finite values overflow on the way, as
// here under a parent far away (a node's own calls refuse only values that are not finite).
TEST_F(FiniteValues, ANodePlacedAtANonFinitePoseLeavesItsBodyWhereItWas) {
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Holder", "children": [
      {"name": "Post", "position": [3, 1, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Ball", "position": [0, 2, 0],
       "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}]}]})");
  Steps(2);
  Debug::ClearCaptured();
  constexpr float kFar = 3e38f;
  Find("Holder")->node().SetPosition(Vec3(kFar, 0, 0));
  for (const char* name : {"Ball", "Post"}) {
    Node& node = Find(name)->node();
    node.SetLocalPosition(node.localPosition() + Vec3(kFar, 0, 0));
    ASSERT_FALSE(Finite(node.position())) << name;
  }
  Steps(100);
  EXPECT_EQ(physics.health().nonFinite, 0);
  EXPECT_EQ(Debug::CountCaptured("physics: the node of Ball was placed where no finite number "
                                 "says; its collision object stays where it was"),
            1);
  EXPECT_EQ(Debug::CountCaptured("physics: the node of Post was placed where no finite number "
                                 "says; its collision object stays where it was"),
            1);
  // The ball went on falling from where it was and landed; its node follows it again.
  EXPECT_NEAR(PositionOf("Ball").y, 0.5f, 0.05f);
  EXPECT_NEAR(PositionOf("Ball").x, 0.0f, 1e-3f);
}

// The bones that the tests look up by name, such as Spine and Head, come from the template. The
// ground's top is at y = 0, so the doll tumbles against it.
constexpr const char* kRagdollInRoom = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Doll", "template": "tpl:templates/ragdoll.json", "position": [0, 1, 0]}
]})";

// Pushes the ragdoll about for `steps` steps; returns the largest joint stretch on the way.
float Tumble(TestWorld& world, PhysicsWorld& physics, int steps) {
  // The scene must hold a Spine before this is called. Each call adds a new force component and
  // leaves it in place, so a second call on the same doll would push with both.
  auto* jetpack = GameObject::Find("Spine")->AddComponent<ConstantForce>();
  float stretch = 0.0f;
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) * Engine::kFixedStep;
    // The direction wanders because the two waves run at different rates. The upward part is a
    // constant 1.2, so the vector is never zero and normalising it is well defined; the push is
    // always 300 strong.
    jetpack->SetForce(glm::normalize(Vec3(std::sin(2.0f * t), 1.2f, std::cos(1.3f * t))) * 300.0f);
    world.Frames(1);
    // Read after each frame, so that a joint which opens for a moment and closes again still
    // counts.
    stretch = std::max(stretch, physics.health().maxJointStretch);
  }
  return stretch;
}

TEST_F(FiniteValues, AHugeMassOnOneBoneIsLimitedBesideItsJointedBones) {
  world.Load(kRagdollInRoom);
  Steps(1);
  Debug::ClearCaptured();
  // Huge but finite, so it is not refused like an infinity. It has to be accepted and then limited
  // for the simulation.
  Get<Rigidbody>("Head")->SetMass(1e30f);
  const float stretch = Tumble(world, physics, 300);
  EXPECT_EQ(physics.health().nonFinite, 0);
  EXPECT_LT(stretch, 0.5f) << "the bones stay together";
  // Bones from different limbs, so that trouble spreading from the head through the joints is
  // noticed.
  for (const char* bone : {"Hip", "Head", "ForeArm.L", "LowerLeg.R"})
    EXPECT_TRUE(Finite(PositionOf(bone))) << bone;
  // The lightest bone is a forearm (0.8): the head is simulated at a thousand times that.
  EXPECT_EQ(Debug::CountCaptured("physics: Rigidbody on Head: mass 1e+30 is more than 1000 "
                                 "times that of a body jointed to it; simulated as 800"),
            1);
  EXPECT_FLOAT_EQ(Get<Rigidbody>("Head")->mass(), 1e30f) << "the component keeps its value";
}

TEST_F(FiniteValues, AHeavyBoneFromDataIsLimitedAndALimitEndsWithItsJoint) {
  Debug::ClearCaptured();
  // The limit comes from the lighter body at the joint: a thousand times the anchor's mass of 1 is
  // 1000. The captured messages are cleared before loading, as the warning may come while the
  // scene is being set up.
  world.Load(R"({"objects": [
    {"name": "Anchor", "id": "anchor", "position": [0, 5, 0], "components": [
      {"type": "Rigidbody", "mass": 1, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.2}]},
    {"name": "Weight", "position": [0, 4, 0], "components": [
      {"type": "Rigidbody", "mass": 1e9},
      {"type": "SphereCollider", "radius": 0.2},
      {"type": "FixedJoint", "connectedBody": "#anchor/Rigidbody"}]}
  ]})");
  Steps(50);
  EXPECT_EQ(Debug::CountCaptured("physics: Rigidbody on Weight: mass 1e+09 is more than 1000 "
                                 "times that of a body jointed to it; simulated as 1000"),
            1);
  EXPECT_EQ(physics.health().nonFinite, 0);
  // Gravity acts on the weight alone, so the joint has to pull the anchor along, and it must do so
  // without stretching.
  EXPECT_LT(physics.health().maxJointStretch, 0.1f);
  // Cut loose, the weight falls as heavy as it is, and nothing is said again.
  Debug::ClearCaptured();
  // Disabling the joint leaves the weight joined to nothing, so the reason for the limit is gone.
  Find("Weight")->GetComponent<FixedJoint>()->SetEnabled(false);
  Get<Rigidbody>("Weight")->AddForce(Vec3(1e9f, 0, 0), ForceMode::Impulse);
  Steps(1);
  // This tells the two masses apart: with the limit of 1000 still in force, the same impulse would
  // give a million units/s.
  EXPECT_NEAR(Get<Rigidbody>("Weight")->velocity().x, 1.0f, 1e-3f)
      << "an impulse of 1e9 moves a free 1e9 body at 1 unit/s";
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(FiniteValues, ACapsuleOfRadiusZeroIsGrownAndTearsNoJoint) {
  world.Load(kRagdollInRoom);
  Debug::ClearCaptured();
  // The radius is changed on a doll that is already loaded and jointed, so the shapes are rebuilt
  // under live joints.
  for (CapsuleCollider* c : Find("Doll")->GetComponentsInChildren<CapsuleCollider>())
    c->SetRadius(0.0f);
  const float stretch = Tumble(world, physics, 300);

  EXPECT_EQ(physics.health().nonFinite, 0);
  EXPECT_LT(stretch, 0.3f) << "the limbs stay on";
  // Setting 0 on a limb that then tumbles for 300 frames must be told of once, and the message
  // names the value that was asked for and the one in use.
  EXPECT_EQ(Debug::CountCaptured("physics: CapsuleCollider on UpperArm.L: radius 0 is below "
                                 "0.02; using 0.02"),
            1);
}

// A radius of 0 is refused when the scene loads; a thin one that loads is grown.
TEST_F(FiniteValues, AThinCapsuleInDataIsGrownWhenItWakes) {
  // Cleared before loading, because the warning is expected from the load itself.
  Debug::ClearCaptured();
  world.Load(R"({"objects": [{"name": "Rod", "components": [
    {"type": "Rigidbody"}, {"type": "CapsuleCollider", "radius": 0.001, "height": 1}]}]})");
  // No step has run, so the radius must already be corrected when loading ends. Unlike the mass of
  // a jointed body, the component gives back the corrected value and not the one it was given.
  EXPECT_FLOAT_EQ(Get<CapsuleCollider>("Rod")->radius(), CapsuleCollider::kMinRadius);
  EXPECT_EQ(Debug::CountCaptured(
                "physics: CapsuleCollider on Rod: radius 0.001 is below 0.02; using 0.02"),
            1);
}

}  // namespace
}  // namespace engine::test
