// Queries and nodes moved by code: a query sees a node where code just put it, through parents
// with nothing of physics on them, and asking changes nothing the simulation does afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// A ground, a static crate and a kinematic paddle that code moves, a box hung under a plain
// parent, a trigger, and a pile of balls and boxes that fall on them and roll about.
std::string Playground() {
  std::string s = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Crate", "position": [2, 0.5, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Paddle", "position": [-2, 0.5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true},
                    {"type": "BoxCollider", "size": [3, 1, 0.5]}]},
    {"name": "Arm", "position": [0, 0, 3], "children": [
      {"name": "Hand", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}]}]},
    {"name": "Gate", "position": [0, 1, -3],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 0.2]}]})";
  for (int i = 0; i < 12; ++i) {
    const float x = -3.0f + 0.55f * static_cast<float>(i);
    const float y = 2.0f + 0.7f * static_cast<float>(i % 4);
    const float z = -1.0f + 0.4f * static_cast<float>(i % 5);
    s += R"(, {"name": "Piece", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         ", " + std::to_string(z) + R"(], "components": [{"type": "Rigidbody"}, )" +
         (i % 2 ? R"({"type": "SphereCollider", "radius": 0.3})"
                : R"({"type": "BoxCollider", "size": [0.5, 0.5, 0.5]})") +
         "]}";
  }
  return s + "]}";
}

using Query = PhysicsTest;

TEST_F(Query, SeesNodesWhereCodeJustPutThem) {
  world.Load(Playground());
  Steps(1);
  const struct {
    const char* moved;
    const char* hit;  // the collider met
    Vec3 to;
    Vec3 probe;  // straight above where it went
  } cases[] = {
      {"Crate", "Crate", Vec3(6, 0.5f, 6), Vec3(6, 5, 6)},
      {"Paddle", "Paddle", Vec3(-6, 0.5f, 6), Vec3(-6, 5, 6)},
      {"Arm", "Hand", Vec3(6, 0, -6), Vec3(6, 5, -6)},  // the hand's plain parent
  };
  for (const auto& c : cases) {
    Node& node = Find(c.moved)->node();
    const Vec3 was = node.position() + Vec3(0, 5, 0);
    node.SetPosition(c.to);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.probe, Vec3(0, -1, 0), hit, 10.0f)) << c.moved;
    EXPECT_EQ(hit.gameObject->name(), c.hit) << c.moved << " is hit at its new place";
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f) << c.moved;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << c.moved;
    const std::vector<Collider*> near = Physics::OverlapSphere(c.probe - Vec3(0, 4, 0), 0.2f);
    EXPECT_EQ(near.size(), 1u) << c.moved << " is found at its new place";
    RaycastHit old;
    ASSERT_TRUE(Physics::Raycast(was, Vec3(0, -1, 0), old, 10.0f));
    EXPECT_NE(old.gameObject->name(), c.hit) << c.moved << " is not at its old place";
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(c.probe, Vec3(0, -1, 0), hit, 10.0f)) << c.moved;
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f) << c.moved << " stays there after the step";
  }
}

// The poses of every piece after each of `frames` frames, code moving the crate, the paddle and
// the hand's parent (twice a frame, some moves before the queries and some after); with `ask`,
// rays, overlaps and reads of the bodies between the moves.
std::vector<float> Play(int frames, bool ask) {
  TestWorld world(Engine::kFixedStep);
  PhysicsWorld physics(world.engine());
  world.Frames(1);
  world.Load(Playground());
  // Built by a step: a query while something waits to be built builds it at once.
  world.Frames(1);
  std::vector<Rigidbody*> pieces;
  for (GameObject* o : world.engine().objects())
    if (o && o->name() == "Piece") pieces.push_back(o->GetComponent<Rigidbody>());
  Node& crate = GameObject::Find("Crate")->node();
  Node& paddle = GameObject::Find("Paddle")->node();
  Node& arm = GameObject::Find("Arm")->node();
  std::vector<float> poses;
  for (int f = 0; f < frames; ++f) {
    const float t = static_cast<float>(f) * 0.05f;
    crate.SetPosition(Vec3(2.0f + std::sin(t), 0.5f, 0.0f));
    paddle.SetPosition(Vec3(-2.0f, 0.5f, std::sin(2.0f * t)));
    if (ask) {
      for (int i = -4; i <= 4; ++i) {
        RaycastHit hit;
        Physics::Raycast(Vec3(0.5f * static_cast<float>(i), 5, 0), Vec3(0, -1, 0), hit, 10.0f);
        Physics::Raycast(Vec3(-5, 0.3f, 0.3f * static_cast<float>(i)), Vec3(1, 0, 0), hit, 10.0f);
      }
      Physics::OverlapSphere(Vec3(0, 0.5f, 0), 3.0f);
      for (Rigidbody* piece : pieces) {
        piece->velocity();
        piece->IsSleeping();
      }
    }
    crate.SetPosition(Vec3(2.0f + std::sin(t + 0.02f), 0.5f, 0.0f));
    arm.SetPosition(Vec3(std::cos(t), 0.0f, 3.0f - std::fabs(std::sin(t))));
    if (f % 40 == 20) arm.SetLocalScale(Vec3(1.0f + 0.2f * std::sin(t)));
    world.Frames(1);
    for (Rigidbody* piece : pieces) {
      const Vec3 p = piece->node().position();
      const Quat q = piece->node().rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  return poses;
}

// Each run has a world of its own.
class QueryRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterPhysicsTypes(); }
};

TEST_F(QueryRuns, AskingChangesNothingTheSimulationDoes) {
  constexpr int kFrames = 300;
  const std::vector<float> quiet = Play(kFrames, false);
  const std::vector<float> asked = Play(kFrames, true);
  ASSERT_EQ(quiet.size(), asked.size());
  const size_t perFrame = quiet.size() / kFrames;
  for (size_t i = 0; i < quiet.size(); ++i)
    if (std::memcmp(&quiet[i], &asked[i], sizeof(float)) != 0) {
      ADD_FAILURE() << "the runs part at frame " << i / perFrame + 1;
      break;
    }
  float highest = -1.0f;
  for (size_t i = quiet.size() - perFrame + 1; i < quiet.size(); i += 7)
    highest = std::max(highest, quiet[i]);
  EXPECT_LT(highest, 1.5f) << "the pieces fell";
}

}  // namespace
}  // namespace engine::test
