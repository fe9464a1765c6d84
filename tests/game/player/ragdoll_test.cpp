// The jetpack and the ragdoll set-up on the real ragdoll template: the start push, flight under
// the player's hold, freezing and releasing the bones, clearing their velocity, the animated
// pose and the switch to a free ragdoll, and a body that follows an animated node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "game/player/jetpack.h"
#include "game/player/ragdoll_setup.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

const std::vector<std::string> kBoneIds = {"hip",       "spine",     "head",     "upperArmL",
                                           "foreArmL",  "upperArmR", "foreArmR", "upperLegL",
                                           "lowerLegL", "upperLegR", "lowerLegR"};

// The template's bones as a list of references into the copy with the id "player".
std::string BoneList() {
  std::string list = "[";
  for (const std::string& id : kBoneIds)
    list += (list.size() > 1 ? ", " : "") + std::string("\"#player.") + id + "/Rigidbody\"";
  return list + "]";
}

// A floor, a finish line, and the player's ragdoll standing on the floor with its jetpack (and
// its tap); `extra` adds components to the ragdoll's root.
std::string RagdollScene(const std::string& jetpackFields, const std::string& extra = "") {
  return R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Finish", "tag": "FinishLine", "position": [0, 0, 50]},
  {"id": "player", "name": "Player", "tag": "Player", "template": "tpl:templates/ragdoll.json",
   "components": [
    {"type": "Jetpack", "bones": )" +
         BoneList() + R"(, "head": "#player.head/Rigidbody",
     "midSpine": "#player.spine/Rigidbody", "jetpackForceVector": [0, 1, 0.3],
     "jetpackForce": 700, "reducedJetpackForce": 150, "maxJetpackPosY": 6,
     "overheatingTimer": 3, "overheatingCooldownSpeed": 1,
     "thrustR": "#player.flameR/ParticleSystem", "thrustL": "#player.flameL/ParticleSystem")" +
         jetpackFields + R"(},
    {"type": "PlayerTap", "jetpack": "#player/Jetpack"})" +
         extra + R"(]}
]})";
}

class RagdollTest : public ::testing::Test {
 protected:
  void Open(const std::string& jetpackFields = "", const std::string& extra = "") {
    game.Load(RagdollScene(jetpackFields, extra));
    game.Frames(1);
    jetpack = game.FindComponent<Jetpack>("Player");
    ASSERT_NE(jetpack, nullptr);
    for (const char* name : {"Hip", "Spine", "Head", "UpperArm.L", "ForeArm.L", "UpperArm.R",
                             "ForeArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"})
      bones.push_back(game.FindComponent<engine::Rigidbody>(name));
  }
  engine::Rigidbody* Bone(const std::string& name) {
    return game.FindComponent<engine::Rigidbody>(name);
  }

  GameWorld game{0.02};
  Jetpack* jetpack = nullptr;
  std::vector<engine::Rigidbody*> bones;
};

TEST_F(RagdollTest, AtStartEveryBoneIsFreeAndTheHeadIsPushedForward) {
  Open(R"(, "startPushForce": 3)");
  for (engine::Rigidbody* bone : bones) {
    EXPECT_FALSE(bone->isKinematic());
    EXPECT_TRUE(bone->useGravity());
  }
  EXPECT_GT(Bone("Head")->velocity().z, 0.3f) << "3 N s on a head of 1.5 kg, shared by the body";
}

TEST_F(RagdollTest, HoldingFliesTheRagdollUpAndForwardWithItsFlames) {
  Open();
  const engine::Vec3 start = Bone("Hip")->node().position();
  game.PressAndHold(kOffInterface);
  game.Frames(50);
  const engine::Vec3 hip = Bone("Hip")->node().position();
  EXPECT_GT(hip.y, start.y + 1.0f);
  EXPECT_GT(hip.z, start.z + 0.5f);
  EXPECT_TRUE(game.FindComponent<engine::ParticleSystem>("Flame.R")->isPlaying());
  EXPECT_TRUE(game.FindComponent<engine::ParticleSystem>("Flame.L")->isPlaying());
  // The bones stay together: the head is still within a body's length of the hip.
  EXPECT_LT(glm::length(Bone("Head")->node().position() - hip), 1.0f);
  for (engine::Rigidbody* bone : bones) {
    const engine::Vec3 p = bone->node().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  game.Release(kOffInterface);
  game.Frames(1);
  EXPECT_FALSE(game.FindComponent<engine::ParticleSystem>("Flame.R")->isPlaying());
}

TEST_F(RagdollTest, TurnKinematicFreezesTheBonesWhereTheyAreAndReleasesThem) {
  Open();
  game.PressAndHold(kOffInterface);
  game.Frames(30);
  game.Release(kOffInterface);
  jetpack->TurnKinematic(true);
  std::vector<engine::Vec3> frozen;
  for (engine::Rigidbody* bone : bones) {
    EXPECT_TRUE(bone->isKinematic());
    EXPECT_FALSE(bone->useGravity());
    frozen.push_back(bone->node().position());
  }
  game.Frames(20);
  for (size_t i = 0; i < bones.size(); ++i)
    EXPECT_NEAR(glm::length(bones[i]->node().position() - frozen[i]), 0.0f, 1e-4f) << i;

  jetpack->TurnKinematic(false);
  for (engine::Rigidbody* bone : bones) {
    EXPECT_FALSE(bone->isKinematic());
    EXPECT_TRUE(bone->useGravity());
  }
  game.Frames(20);
  EXPECT_LT(Bone("Hip")->node().position().y, frozen[0].y - 0.3f) << "released, it falls";
}

TEST_F(RagdollTest, ClearRagdollVelocityStopsEveryBoneAndKeepsTheSpin) {
  Open();
  for (engine::Rigidbody* bone : bones) {
    bone->SetVelocity({1.0f, 2.0f, 3.0f});
    bone->SetAngularVelocity({0.0f, 2.0f, 0.0f});
  }
  jetpack->ClearRagdollVelocity();
  for (engine::Rigidbody* bone : bones) {
    EXPECT_EQ(bone->velocity(), engine::Vec3(0.0f));
    EXPECT_EQ(bone->angularVelocity(), engine::Vec3(0.0f, 2.0f, 0.0f));
  }
}

TEST_F(RagdollTest, ApplyForceGivesEveryBoneTheSameImpulse) {
  Open();
  jetpack->ApplyForce({0.0f, 0.0f, 2.0f});
  // 2 N s on each bone: a bone of mass m gains 2 / m, before the joints share it out.
  EXPECT_NEAR(Bone("Head")->velocity().z, 2.0f / 1.5f, 1e-4f);
  EXPECT_NEAR(Bone("Hip")->velocity().z, 2.0f / 3.0f, 1e-4f);
}

// The set-up holds the ragdoll animated: kinematic bones, no gravity, a character collider.
std::string SetupComponents() {
  return R"(,
    {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
    {"type": "Animator", "clips": [{"name": "Idle", "length": 1}]},
    {"type": "RagdollSetup", "bones": )" +
         BoneList() + R"(, "animator": "#player/Animator",
     "characterCollider": "#player/CapsuleCollider"})";
}

TEST_F(RagdollTest, RagdollSetupHoldsTheAnimatedPoseUntilTheRagdollStarts) {
  // The jetpack's start frees the bones first; the set-up's start then makes them kinematic.
  Open("", SetupComponents());
  const engine::Vec3 hip = Bone("Hip")->node().position();
  for (engine::Rigidbody* bone : bones) {
    EXPECT_TRUE(bone->isKinematic());
    EXPECT_FALSE(bone->useGravity());
  }
  game.Frames(20);
  EXPECT_NEAR(glm::length(Bone("Hip")->node().position() - hip), 0.0f, 1e-4f);
  auto* collider = game.FindComponent<engine::CapsuleCollider>("Player");
  EXPECT_TRUE(collider->enabled());

  for (engine::Rigidbody* bone : bones) bone->SetVelocity({0.0f, 5.0f, 0.0f});
  game.FindComponent<RagdollSetup>("Player")->StartRagdoll();
  for (engine::Rigidbody* bone : bones) {
    EXPECT_FALSE(bone->isKinematic());
    EXPECT_TRUE(bone->useGravity());
    EXPECT_EQ(bone->velocity(), engine::Vec3(0.0f)) << "a free ragdoll starts at rest";
  }
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(game.FindComponent<engine::Animator>("Player")->enabled());
}

TEST(PhysicsFollowAnimation, ABodyFollowsTheAnimatedNodeThroughThePhysicsLayer) {
  GameWorld game{0.02};
  game.Load(R"({"objects": [
    {"id": "target", "name": "Target", "position": [0, 1, 0]},
    {"id": "box", "name": "Box", "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"},
      {"type": "PhysicsFollowAnimation", "objectToFollow": "#target", "rb": "#box/Rigidbody"}]}
  ]})");
  game.Frames(2);
  engine::Node& target = game.Find("Target")->node();
  engine::Node& box = game.Find("Box")->node();
  EXPECT_NEAR(glm::length(box.position() - engine::Vec3(0, 1, 0)), 0.0f, 1e-4f);
  target.SetPosition({2.0f, 3.0f, 4.0f});
  target.SetEulerAngles({0.0f, 90.0f, 0.0f});
  game.Frames(2);
  EXPECT_NEAR(glm::length(box.position() - engine::Vec3(2, 3, 4)), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(box.rotation(), target.rotation())), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
