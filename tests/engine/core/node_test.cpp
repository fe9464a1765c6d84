// Nodes: world poses computed when read, the pose version that tells readers a world pose may
// have changed, and world poses set under rotated and scaled parents.
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

void ExpectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class Nodes : public ::testing::Test {
 protected:
  // root -> mid -> leaf
  Nodes() {
    root = &GameObject::Create("Root")->node();
    mid = &GameObject::Create("Mid", root)->node();
    leaf = &GameObject::Create("Leaf", mid)->node();
    mid->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    leaf->SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
  }
  TestWorld world;
  Node* root;
  Node* mid;
  Node* leaf;
};

TEST_F(Nodes, TheVersionGrowsWithEveryChangeAboveEvenWhenTheNodeWasNeverRead) {
  // A reader that saw a version must learn of each later move of an ancestor, however many
  // moves come before anyone reads the world pose again.
  uint64_t seen = leaf->poseVersion();
  for (int i = 1; i <= 3; ++i) {
    root->SetLocalPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
    const uint64_t now = leaf->poseVersion();
    EXPECT_GT(now, seen) << "move " << i;
    seen = now;
  }
  ExpectNear(leaf->position(), Vec3(3.0f, 1.0f, 2.0f));
}

TEST_F(Nodes, ReadingOrMovingASiblingLeavesTheVersionAlone) {
  Node* sibling = &GameObject::Create("Sibling", root)->node();
  const uint64_t seen = leaf->poseVersion();
  leaf->position();
  leaf->localToWorld();
  sibling->SetLocalPosition(Vec3(5.0f, 0.0f, 0.0f));
  leaf->SetLocalPosition(leaf->localPosition() * 1.0f);  // a write counts, even of the same pose
  EXPECT_GT(leaf->poseVersion(), seen);
  const uint64_t after = leaf->poseVersion();
  sibling->SetLocalPosition(Vec3(6.0f, 0.0f, 0.0f));
  leaf->rotation();
  EXPECT_EQ(leaf->poseVersion(), after);
}

TEST_F(Nodes, ReparentingChangesTheVersionAndKeepsTheWorldPose) {
  Node* other = &GameObject::Create("Other")->node();
  other->SetLocalPosition(Vec3(-4.0f, 0.0f, 0.0f));
  other->SetLocalRotation(EulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
  const Vec3 before = leaf->position();
  const uint64_t seen = leaf->poseVersion();
  ASSERT_TRUE(leaf->SetParent(other));
  EXPECT_GT(leaf->poseVersion(), seen);
  ExpectNear(leaf->position(), before);
  other->SetLocalPosition(Vec3(0.0f));
  ExpectNear(leaf->position(), before + Vec3(4.0f, 0.0f, 0.0f));
}

TEST_F(Nodes, AWorldPoseSetUnderAParentIsTheOneReadBack) {
  struct Case {
    const char* name;
    Vec3 parentRotation;  // Euler degrees of mid
    Vec3 parentScale;     // of root
  };
  const Case cases[] = {
      {"plain", Vec3(0.0f), Vec3(1.0f)},
      {"rotated", Vec3(30.0f, -70.0f, 15.0f), Vec3(1.0f)},
      {"scaled evenly", Vec3(30.0f, -70.0f, 15.0f), Vec3(2.0f)},
      {"scaled unevenly", Vec3(0.0f, 45.0f, 0.0f), Vec3(1.0f, 3.0f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->SetLocalScale(c.parentScale);
    mid->SetLocalEulerAngles(c.parentRotation);
    const Vec3 target(1.5f, -2.0f, 7.25f);
    const Quat turn = EulerDegrees(Vec3(10.0f, 20.0f, 30.0f));
    leaf->SetPose(target, turn);
    ExpectNear(leaf->position(), target, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(leaf->rotation(), turn)), 1.0f, 1e-5f);
    leaf->SetPosition(target + Vec3(1.0f));
    ExpectNear(leaf->position(), target + Vec3(1.0f), 1e-4f);
    ExpectNear(leaf->TransformPoint(Vec3(0.0f)), target + Vec3(1.0f), 1e-4f);
  }
}

}  // namespace
}  // namespace engine::test
