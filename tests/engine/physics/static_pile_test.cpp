// Many static colliders at one place: pairs of things that never move are never made, so the
// narrow phase never sees them, however many there are; a body among them pairs with each, and
// a pile moved by code wakes the bodies on it and no others.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Slides its node along x on every physics step.
class Slider : public Component {
 public:
  static void Describe(TypeBuilder<Slider>&) {}
  void FixedUpdate() override {
    node().SetLocalPosition(node().localPosition() + Vec3(0.01f, 0.0f, 0.0f));
  }
};

class StaticPile : public PhysicsTest {
 protected:
  static void SetUpTestSuite() {
    PhysicsTest::SetUpTestSuite();
    Registry::Get().Register<Slider>("Slider");
  }
  // `count` unit boxes at the origin under one rig, and `extra` objects beside the rig.
  void LoadPile(int count, bool sliding, const std::string& extra) {
    std::string s = R"({"objects": [{"name": "Rig", "components": [)" +
                    std::string(sliding ? R"({"type": "Slider"})" : "") + R"(], "children": [)";
    for (int i = 0; i < count; ++i)
      s += std::string(i ? ", " : "") +
           R"({"name": "Block", "components": [{"type": "BoxCollider"}]})";
    s += "]}";
    if (!extra.empty()) s += ", " + extra;
    world.Load(s + "]}");
  }
};

constexpr int kBlocks = 200;

TEST_F(StaticPile, BlocksStillOrMovedByCodeMakeNoPairsAmongThemselves) {
  for (bool sliding : {false, true}) {
    SCOPED_TRACE(sliding ? "sliding" : "still");
    LoadPile(kBlocks, sliding, "");
    Steps(5);
    EXPECT_EQ(physics.stats().pairs, 0);
    EXPECT_EQ(physics.stats().contacts, 0);
    world.engine().DestroyImmediate(Find("Rig"));
    Steps(1);
  }
}

TEST_F(StaticPile, ABallOnThePilePairsWithEachBlockAndOnlyThat) {
  LoadPile(kBlocks, false, R"({"name": "Ball", "position": [0, 1.2, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]})");
  Steps(30);
  EXPECT_EQ(physics.stats().pairs, kBlocks);
  EXPECT_NEAR(PositionOf("Ball").y, 1.0f, 0.05f) << "the ball rests on the pile";
}

TEST_F(StaticPile, MovingThePileWakesTheBallOnItAndNotOneElsewhere) {
  LoadPile(kBlocks, false, R"({"name": "Ball", "position": [0, 1.2, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Floor", "position": [10, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
    {"name": "Far", "position": [10, 0.7, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]})");
  Steps(250);
  ASSERT_TRUE(Get<Rigidbody>("Ball")->IsSleeping());
  ASSERT_TRUE(Get<Rigidbody>("Far")->IsSleeping());
  Find("Rig")->node().SetPosition(Vec3(0, -2, 0));
  Steps(1);
  EXPECT_FALSE(Get<Rigidbody>("Ball")->IsSleeping());
  EXPECT_TRUE(Get<Rigidbody>("Far")->IsSleeping());
  Steps(60);
  EXPECT_NEAR(PositionOf("Ball").y, -1.0f, 0.05f) << "the ball fell onto the moved pile";
}

}  // namespace
}  // namespace engine::test
