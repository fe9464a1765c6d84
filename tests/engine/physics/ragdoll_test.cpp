// The ragdoll template: its build, its joints' limits, and a shortened stability run under a
// jetpack push among boxes (the full ten minutes run in the physics benchmark).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/data/scene_loader.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

using Ragdolls = PhysicsTest;

constexpr const char* kBones[] = {"Hip",        "Spine",      "Head",      "UpperArm.L",
                                  "ForeArm.L",  "UpperArm.R", "ForeArm.R", "UpperLeg.L",
                                  "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};

TEST_F(Ragdolls, TheTemplateBuildsElevenTaggedBonesOnTheInstancesLayer) {
  world.Load(R"({"objects": [
    {"name": "Bot", "template": "tpl:templates/ragdoll.json", "position": [0, 5, 0], "layer": 16}
  ]})");
  for (const char* bone : kBones) {
    GameObject* o = Find(bone);
    ASSERT_NE(o, nullptr) << bone;
    EXPECT_EQ(o->layer(), 16) << bone;
    EXPECT_NE(o->GetComponent<Rigidbody>(), nullptr) << bone;
    EXPECT_NE(o->GetComponent<Collider>(), nullptr) << bone;
  }
  EXPECT_EQ(GameObject::FindWithTag("Hip"), Find("Hip"));
  EXPECT_EQ(GameObject::FindWithTag("Spine"), Find("Spine"));
  Steps(1);
  EXPECT_EQ(physics.stats().bodies, 11);
  EXPECT_EQ(physics.stats().joints, 10);
  EXPECT_EQ(Find("Bot")->GetComponentsInChildren<Joint>().size(), 10u);
}

TEST_F(Ragdolls, NoBonesOverlapAtRest) {
  // Falling free, every bone drops as the others do: nothing pushes bones apart.
  world.Load(R"({"objects": [
    {"template": "tpl:templates/ragdoll.json", "position": [0, 20, 0]}
  ]})");
  std::vector<Vec3> start;
  for (const char* bone : kBones) start.push_back(PositionOf(bone));
  Steps(10);
  const float drop = 9.81f * Engine::kFixedStep * Engine::kFixedStep * 10 * 11 / 2;
  for (size_t i = 0; i < start.size(); ++i) {
    const Vec3 moved = PositionOf(kBones[i]) - start[i];
    EXPECT_NEAR(moved.y, -drop, 1e-3f) << kBones[i];
    EXPECT_NEAR(glm::length(Vec3(moved.x, 0, moved.z)), 0.0f, 1e-3f) << kBones[i];
  }
}

// Spins `body` one way then the other and records the lowest and highest `angle` on the way.
template <class F>
std::pair<float, float> SwingRange(TestWorld& world, Rigidbody& body, const Vec3& spin, F angle) {
  float lo = 1e9f, hi = -1e9f;
  for (const float sign : {1.0f, -1.0f}) {
    body.SetAngularVelocity(spin * sign);
    for (int i = 0; i < 60; ++i) {
      world.Frames(1);
      lo = std::min(lo, angle());
      hi = std::max(hi, angle());
    }
  }
  return {lo, hi};
}

TEST_F(Ragdolls, AKneeBendsOnlyBackwards) {
  world.Load(R"({"objects": [
    {"template": "tpl:templates/ragdoll.json", "position": [0, 5, 0]}
  ]})");
  for (const char* bone : kBones)
    if (std::string(bone) != "LowerLeg.L") Get<Rigidbody>(bone)->SetIsKinematic(true);
  auto* knee = Get<HingeJoint>("LowerLeg.L");
  Rigidbody* shin = Get<Rigidbody>("LowerLeg.L");
  shin->SetUseGravity(false);
  // Kicked backward the foot swings up to the upper limit; kicked forward, it stops straight.
  const auto [lo, hi] = SwingRange(world, *shin, Vec3(8, 0, 0), [&] { return knee->angle(); });
  EXPECT_NEAR(hi, 130.0f, 4.0f);
  EXPECT_NEAR(lo, 0.0f, 4.0f);
  EXPECT_LT(PositionOf("LowerLeg.L").y, PositionOf("UpperLeg.L").y)
      << "the shin still hangs from the thigh";
}

struct LimitCase {
  const char* name;
  Vec3 spin;  // rad/s, world axes
  int about;  // the world axis whose turn is measured: 0 x, 1 y, 2 z
  float low, high;
};

class CharacterJointLimits : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

// An arm hangs from a post by its top: it twists about y (-10..50 degrees), swings 20 degrees
// either way about x (the swing axis) and 45 degrees either way about z.
TEST_P(CharacterJointLimits, HoldTheArmWithinEachRange) {
  const LimitCase c = GetParam();
  world.Load(R"({"objects": [
    {"id": "post", "name": "Post", "position": [0, 2, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true},
                    {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
    {"name": "Arm", "position": [0, 1.5, 0], "components": [
      {"type": "Rigidbody", "useGravity": false, "angularDrag": 0},
      {"type": "CapsuleCollider", "radius": 0.1, "height": 0.8},
      {"type": "CharacterJoint", "connectedBody": "#post/Rigidbody", "anchor": [0, 0.45, 0],
       "axis": [0, 1, 0], "swingAxis": [1, 0, 0], "lowTwistLimit": -10, "highTwistLimit": 50,
       "swing1Limit": 20, "swing2Limit": 45}]}
  ]})");
  auto turn = [&] {
    const Quat q = glm::inverse(Find("Post")->node().rotation()) * Find("Arm")->node().rotation();
    return glm::degrees(2.0f * std::atan2(q[c.about], q.w));
  };
  const auto [lo, hi] = SwingRange(world, *Get<Rigidbody>("Arm"), c.spin, turn);
  EXPECT_NEAR(hi, c.high, 5.0f);
  EXPECT_NEAR(lo, c.low, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterJointLimits,
    ::testing::Values(LimitCase{"UnevenTwist", {0, 4, 0}, 1, -10, 50},
                      LimitCase{"SwingAboutTheSwingAxis", {12, 0, 0}, 0, -20, 20},
                      LimitCase{"SwingAboutTheNormal", {0, 0, 12}, 2, -45, 45}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Loads the sample room and gives the ragdoll's spine a jetpack whose push swings round.
class JetpackRun : public PhysicsTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadFile(SourcePath("assets/samples/physics_ragdoll.json"), error))
        << error;
    jetpack = Find("Spine")->AddComponent<ConstantForce>();
  }
  // Thrust of 300 N (the ragdoll weighs about 178 N), turning about the vertical.
  void Aim(int step) {
    const float t = static_cast<float>(step) * Engine::kFixedStep;
    jetpack->SetForce(glm::normalize(Vec3(std::sin(0.7f * t), 1.1f, std::cos(0.5f * t))) * 300.0f);
  }
  ConstantForce* jetpack = nullptr;
};

TEST_F(JetpackRun, StaysWholeUnderThrustAmongBoxes) {
  float stretch = 0.0f;
  int nonFinite = 0;
  bool touchedCeiling = false;
  bool touchedWall = false;
  float deepest = 0.0f;
  for (int step = 0; step < 1500; ++step) {
    Aim(step);
    Steps(1);
    const PhysicsWorld::Health h = physics.health();
    stretch = std::max(stretch, h.maxJointStretch);
    nonFinite = std::max(nonFinite, h.nonFinite);
    const Vec3 hip = PositionOf("Hip");
    // The walls' inner faces are at 10 and the hip is 0.12 thick: pushed hard into a corner
    // it may sink in a little, but never through.
    ASSERT_TRUE(std::abs(hip.x) < 10.2f && std::abs(hip.z) < 10.2f && hip.y > -0.2f && hip.y < 8.2f)
        << "the hip left the room at step " << step << ": " << hip.x << " " << hip.y << " "
        << hip.z;
    deepest = std::max({deepest, std::abs(hip.x) - 9.88f, std::abs(hip.z) - 9.88f, hip.y - 7.88f});
    touchedCeiling = touchedCeiling || PositionOf("Head").y > 7.0f || hip.y > 7.0f;
    touchedWall = touchedWall || std::abs(hip.x) > 8.5f || std::abs(hip.z) > 8.5f;
  }
  RecordProperty("max_joint_stretch", std::to_string(stretch));
  RecordProperty("deepest_hip_in_wall", std::to_string(deepest));
  std::printf("max joint stretch %.3f, hip sank %.3f into a wall\n", stretch, deepest);
  EXPECT_EQ(nonFinite, 0);
  EXPECT_LT(stretch, 1.0f) << "a bone was flung from its joint";
  EXPECT_LT(stretch, 0.15f) << "joints hold tight in normal play";
  EXPECT_TRUE(touchedCeiling || touchedWall) << "the run really bashed the ragdoll about";
  EXPECT_GT(physics.stats().collisionEntries, 20);
}

TEST(RagdollSample, RunsAsAHeadlessScene) {
  TestWorld world(1.0 / 60.0);
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  PhysicsWorld physics(world.engine());
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadFile(SourcePath("assets/samples/physics_ragdoll.json"), error))
      << error;
  world.Frames(300);
  EXPECT_EQ(physics.health().nonFinite, 0);
  EXPECT_LT(physics.health().maxJointStretch, 0.1f);
  const float hipY = GameObject::FindWithTag("Hip")->node().position().y;
  EXPECT_GT(hipY, 0.05f) << "the ragdoll lies on the floor or the crates";
  EXPECT_LT(hipY, 4.0f) << "it fell";
}

}  // namespace
}  // namespace engine::test
