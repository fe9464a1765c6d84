// Shapes (mesh hulls, scale, triggers riding on bodies), joints tied to the world or to bodies
// that come and go, how a character joint's limits hold, and a world made after its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

using Shapes = PhysicsTest;
using Joints = PhysicsTest;
using Names = std::vector<std::string>;

// Where a ball dropped on `top` comes to rest.
float RestingHeight(TestWorld& world, const std::string& top) {
  // `top` is the JSON text of a whole object, spliced in as the first entry of the list; the comma
  // after it is supplied here.
  world.Load(R"({"objects": [)" + top + R"(,
    {"name": "Ball", "position": [0, 4, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25}]}]})");
  // Long enough for the fall and for the bounce to die out: at 50 steps a second this is three
  // seconds, while falling from 4 to 0.75 takes about 0.8. Nothing here checks that the ball has
  // stopped.
  world.Frames(150);
  return GameObject::Find("Ball")->node().position().y;
}

struct SurfaceCase {
  const char* name;
  const char* object;
  // Height of the ball's centre, so the surface's top plus the ball's radius of 0.25. The plain
  // box reaches 0.5, which gives 0.75.
  float restsAt;
};

class Surfaces : public PhysicsTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(Surfaces, HoldABallAtTheirTop) {
  EXPECT_NEAR(RestingHeight(world, GetParam().object), GetParam().restsAt, 0.03f);
}

// The objects have no position, so their shapes sit about the origin. ScaledBox doubles the
// height: 1 + 0.25 = 1.25. BoxWithCentre is lifted by 1: 1 + 0.5 + 0.25 = 1.75. LyingCapsule
// points along z, so only its radius counts: 0.5 + 0.25 = 0.75, where a standing one would give
// 2.25. HullFromPoints has its upper face at y = 1, hence 1.25.
INSTANTIATE_TEST_SUITE_P(
    Table, Surfaces,
    ::testing::Values(
        SurfaceCase{"Box", R"({"name": "Top", "components": [{"type": "BoxCollider"}]})", 0.75f},
        SurfaceCase{
            "ScaledBox",
            R"({"name": "Top", "scale": [3, 2, 3], "components": [{"type": "BoxCollider"}]})",
            1.25f},
        SurfaceCase{
            "BoxWithCentre",
            R"({"name": "Top", "components": [{"type": "BoxCollider", "center": [0, 1, 0]}]})",
            1.75f},
        SurfaceCase{"Sphere",
                    R"({"name": "Top", "components": [{"type": "SphereCollider", "radius": 1}]})",
                    1.25f},
        SurfaceCase{"LyingCapsule", R"({"name": "Top", "components": [
            {"type": "CapsuleCollider", "radius": 0.5, "height": 4, "direction": 2}]})",
                    0.75f},
        SurfaceCase{"PrimitiveBoxHull", R"({"name": "Top", "components": [
            {"type": "MeshCollider", "primitive": "box"}]})",
                    0.75f},
        SurfaceCase{"HullFromPoints", R"({"name": "Top", "components": [
            {"type": "MeshCollider", "points": [[-1, 0, -1], [1, 0, -1], [-1, 0, 1], [1, 0, 1],
                                                [-0.5, 1, -0.5], [0.5, 1, -0.5], [-0.5, 1, 0.5],
                                                [0.5, 1, 0.5]]}]})",
                    1.25f}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

TEST_F(Shapes, ACollidersShapeFollowsItsNodesScale) {
  world.Load(R"({"objects": [
    {"name": "Pad", "components": [{"type": "BoxCollider"}]}
  ]})");
  // A ray of 4.6 from y = 5 ends at 0.4. The unit box has its top at 0.5 and is met after 4.5;
  // scaled to a tenth, its top is at 0.05 and the same ray ends short of it. No step is needed
  // before this first query, as a collider still waiting to be built is built by the query.
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.6f));
  Find("Pad")->node().SetLocalScale(Vec3(1, 0.1f, 1));
  Steps(1);  // a shape is rebuilt by the step, not by a query
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.6f));
  RaycastHit hit;
  // Without a length limit the ray gets to the flattened box, which shows that the miss above came
  // from the new height and not from a lost shape.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, 0.05f, 1e-3f);
}

TEST_F(Shapes, BadShapeDataIsReportedAndHarmless) {
  // The counts below must be exactly 1, so messages captured earlier have to go first.
  Debug::ClearCaptured();
  world.Load(R"({"objects": [
    {"name": "Odd", "components": [{"type": "CapsuleCollider", "direction": 5}]},
    {"name": "Blank", "components": [{"type": "MeshCollider", "primitive": "teapot"}]},
    {"name": "Concave", "components": [{"type": "MeshCollider", "convex": false, "primitive": "box"}]}
  ]})");
  // Two steps, so that a warning repeated on every step would be counted twice.
  Steps(2);
  // The bad direction is replaced in the component itself, so code that reads it back sees the
  // axis really used.
  EXPECT_EQ(Get<CapsuleCollider>("Odd")->direction(), 1);
  EXPECT_EQ(Debug::CountCaptured("physics: CapsuleCollider on Odd: direction 5 is not 0 (x), 1 "
                                 "(y) or 2 (z); using y"),
            1);
  EXPECT_EQ(Debug::CountCaptured("physics: MeshCollider on Blank: no points and no known "
                                 "primitive (\"teapot\"; known: box, sphere, capsule, cylinder, "
                                 "plane, quad); it has no shape"),
            1);
  EXPECT_EQ(
      Debug::CountCaptured(
          "physics: MeshCollider on Concave: only convex meshes collide; using the convex hull"),
      1);
  // All three objects stand at the origin, so this ray shows that a usable shape is left there,
  // not which object it belongs to.
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f));
}

TEST_F(Shapes, ATriggerRidesOnABodyWithSolidCollidersAndIgnoresIt) {
  world.Load(R"({"objects": [
    {"name": "Coin", "position": [3, 0.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "SphereCollider", "radius": 0.3}, {"type": "ContactProbe"}]},
    {"name": "Cart", "position": [0, 0.5, 0],
     "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
                    {"type": "ContactProbe"}],
     "children": [{"name": "Sensor", "position": [0, 0, 0],
                   "components": [{"type": "SphereCollider", "radius": 1.2, "isTrigger": true},
                                  {"type": "ContactProbe"}]}]}
  ]})");
  // The coin is 3 away and the two radii add up to 1.5, so nothing but the cart's own box lies
  // within the sensor yet.
  Steps(5);
  EXPECT_TRUE(Get<ContactProbe>("Sensor")->triggers.empty()) << "it does not sense its own body";
  // Sensor has no Rigidbody of its own; its collider belongs to the one on its parent.
  EXPECT_EQ(Get<Collider>("Sensor")->attachedRigidbody(), Get<Rigidbody>("Cart"));
  Get<Rigidbody>("Cart")->SetVelocity(Vec3(2, 0, 0));
  // The sensor meets the coin once the cart has gone 1.5, about 38 steps at 2 units a second.
  // Comparing whole lists also checks that the entry is reported once and not on each step of the
  // overlap.
  Steps(60);
  EXPECT_EQ(Get<ContactProbe>("Sensor")->triggers, Names{"Coin"});
  EXPECT_EQ(Get<ContactProbe>("Cart")->triggers, Names{"Coin"}) << "the body hears its trigger";
  // The coin is told of the collider it met, so it records Sensor, the child, and not Cart, which
  // owns the body.
  EXPECT_EQ(Get<ContactProbe>("Coin")->triggers, Names{"Sensor"});
}

TEST_F(Shapes, AHeldPieceIsStruckThenReleasedAndBlownAway) {
  // A wall piece: a frozen body without gravity and a trigger on the pieces' layer; a breaker
  // on its own layer flies in.
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Piece", "layer": 11, "position": [0, 1, 0], "components": [
      {"type": "Rigidbody", "useGravity": false, "freezePositionX": true, "freezePositionY": true,
       "freezePositionZ": true, "freezeRotationX": true, "freezeRotationY": true,
       "freezeRotationZ": true},
      {"type": "BoxCollider", "size": [1, 1, 0.3], "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Breaker", "layer": 17, "position": [0, 1, -3], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}]}
  ]})");
  Get<Rigidbody>("Breaker")->SetVelocity(Vec3(0, 0, 10));
  // At 10 units a second the breaker covers 8 in 40 steps. It touches the piece after about 2.65
  // and, the piece being a trigger, flies on through it.
  Steps(40);
  EXPECT_EQ(Get<ContactProbe>("Piece")->triggers, Names{"Breaker"});
  EXPECT_EQ(PositionOf("Piece"), Vec3(0, 1, 0)) << "frozen, it did not move";
  Rigidbody* piece = Get<Rigidbody>("Piece");
  // The constraints come off before the push, since a body frozen on every axis would not be moved
  // by it.
  piece->SetConstraints(RigidbodyConstraints::None);
  piece->SetUseGravity(true);
  // The blast is half a unit behind the piece, which drives it towards +z. It is also level with
  // the piece, so the lift checked below has to come from the fourth argument, the 1.
  piece->AddExplosionForce(10, Vec3(0, 1, -0.5f), 2.5f, 1, ForceMode::Impulse);
  Steps(10);
  EXPECT_GT(PositionOf("Piece").z, 0.5f) << "blown forward";
  EXPECT_GT(PositionOf("Piece").y, 1.2f) << "and up";
  Steps(100);
  // The ground's top is at 0, so a solid piece could not get its centre below 0.15, half its
  // thinnest side.
  EXPECT_LT(PositionOf("Piece").y, -1.0f) << "a trigger falls through the ground";
}

TEST_F(Joints, AJointWithoutAConnectedBodyHangsFromTheWorld) {
  world.Load(R"({"objects": [
    {"name": "Bob", "position": [0, 5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2},
      {"type": "HingeJoint", "anchor": [-2, 0, 0], "axis": [0, 0, 1]}]}
  ]})");
  Steps(100);
  // A pendulum of length 2 about (-2, 5, 0).
  EXPECT_NEAR(glm::length(PositionOf("Bob") - Vec3(-2, 5, 0)), 2.0f, 0.02f);
  // Bob starts level with the pivot at y = 5, so this shows that it swung down and was not held in
  // place.
  EXPECT_LT(PositionOf("Bob").y, 4.5f);
  EXPECT_NEAR(PositionOf("Bob").z, 0.0f, 1e-3f) << "the hinge keeps it in its plane";
}

TEST_F(Joints, AFixedJointCarriesOneBodyWithAnother) {
  world.Load(R"({"objects": [
    {"id": "a", "name": "A", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "B", "position": [2, 5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"},
      {"type": "FixedJoint", "connectedBody": "#a/Rigidbody"}]}
  ]})");
  Get<Rigidbody>("A")->SetAngularVelocity(Vec3(0, 1, 0));
  // Only B feels gravity, so it drags A down with it and the pair sinks as it turns. That is why
  // the checks below compare the two bodies and not their places in the world.
  Steps(50);
  EXPECT_NEAR(glm::length(PositionOf("B") - PositionOf("A")), 2.0f, 0.05f);
  const Quat turn = glm::inverse(Find("A")->node().rotation()) * Find("B")->node().rotation();
  // A quaternion and its negative are the same turn, hence the abs; a w of 1 means no turn between
  // the two bodies.
  EXPECT_NEAR(std::abs(turn.w), 1.0f, 1e-3f) << "B turns with A";
  EXPECT_LT(glm::length(Get<Joint>("B")->anchorWorld() - Get<Joint>("B")->connectedAnchorWorld()),
            0.05f);
}

TEST_F(Joints, AJointWaitsForItsConnectedBodyAndKeepsItsRestPose) {
  world.Load(R"({"objects": [
    {"id": "a", "name": "A", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
    {"name": "B", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3},
      {"type": "CharacterJoint", "connectedBody": "#a/Rigidbody", "anchor": [0, 2, 0],
       "axis": [0, 1, 0]}]}
  ]})");
  // The anchor is 2 above B's centre, at y = 5, which is the centre of A.
  Steps(5);
  EXPECT_EQ(physics.stats().joints, 1);
  GameObject* a = Find("A");
  a->SetActive(false);
  Steps(30);
  EXPECT_EQ(physics.stats().joints, 0);
  // Thirty steps of free fall are 0.6 seconds, about 1.8 units, which takes B from 3 to near 1.2.
  EXPECT_LT(PositionOf("B").y, 2.0f) << "loose, it falls";
  // Back again, the joint ties B to A as it hung at first: B is pulled back under A.
  Find("B")->node().SetPosition(Vec3(0, 3, 0));
  // Activating A gives the joint its connected body again; it is made anew without the scene being
  // loaded again.
  a->SetActive(true);
  Steps(30);
  EXPECT_EQ(physics.stats().joints, 1);
  EXPECT_NEAR(PositionOf("B").y, 3.0f, 0.05f);
}

TEST_F(Joints, AJointWithoutABodyOfItsOwnSaysSoOnce) {
  Debug::ClearCaptured();
  world.Load(R"({"objects": [
    {"name": "Loose", "components": [{"type": "HingeJoint"}]}
  ]})");
  // Several steps, so that a message repeated on each of them would fail the count of 1.
  Steps(3);
  EXPECT_EQ(Debug::CountCaptured("physics: HingeJoint on Loose needs an enabled Rigidbody on its "
                                 "object; it holds nothing"),
            1);
  EXPECT_EQ(physics.stats().joints, 0);
}

TEST(LateWorld, TakesInWhatIsAlreadyEnabled) {
  // The fixture is not used here because it makes its PhysicsWorld before a test can load
  // anything. That leaves this test to register the types and to run the clock's first frame,
  // which has no time in it.
  TestWorld world(Engine::kFixedStep);
  RegisterPhysicsTypes();
  world.Frames(1);
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Ball", "position": [0, 2, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}
  ]})");
  world.Frames(10);
  EXPECT_FLOAT_EQ(GameObject::Find("Ball")->node().position().y, 2.0f) << "no world, no motion";
  // The ray would cross both the ball and the ground; with no physics world a query just reports
  // no hit.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f));
  // The new world has to find the colliders and the body by itself, as they were enabled before it
  // existed and nothing is loaded after it.
  PhysicsWorld physics(world.engine());
  world.Frames(150);
  EXPECT_NEAR(GameObject::Find("Ball")->node().position().y, 0.5f, 0.03f);
  // Ground has a collider but no Rigidbody, so it counts among the colliders and not among the
  // bodies.
  EXPECT_EQ(physics.stats().bodies, 1);
  EXPECT_EQ(physics.stats().colliders, 2);
}

// A rod on a character joint to the world, its swing limited to 20 degrees, swung hard into
// the limit: its widest swing and where it is after a second (degrees from rest).
struct Swing {
  float widest = 0.0f;
  float last = 0.0f;
};
// `joint` is pasted behind the joint's last field, so it must be empty or begin with a comma.
Swing SwingIntoLimit(TestWorld& world, const std::string& joint) {
  world.Load(R"({"objects": [{"name": "Rod", "components": [
    {"type": "Rigidbody", "useGravity": false, "angularDrag": 3},
    {"type": "CapsuleCollider", "radius": 0.05, "height": 1, "direction": 0},
    {"type": "CharacterJoint", "axis": [1, 0, 0], "swingAxis": [0, 1, 0],
     "lowTwistLimit": -5, "highTwistLimit": 5, "swing1Limit": 20, "swing2Limit": 20)" +
             joint + "}]}]}");
  // One step at rest first, so that the body and its joint are built in the rest pose before the
  // rod is spun.
  world.Frames(1);
  GameObject* rod = GameObject::Find("Rod");
  // 8 rad/s about y is about 9 degrees a step, so the rod can be just inside the 20 degree limit
  // on one step and well past it on the next.
  rod->GetComponent<Rigidbody>()->SetAngularVelocity(Vec3(0, 8, 0));
  Swing swing;
  for (int i = 0; i < 50; ++i) {
    world.Frames(1);
    // The capsule lies along x, so the node's right vector is the rod's own direction. At rest its
    // x is 1; at 20 degrees it is about 0.94. The angle has no sign, so it does not tell to which
    // side the rod swung.
    const Vec3 along = rod->node().right();
    // Rounding can leave x slightly above 1, for which acos gives NaN; the clamp prevents that.
    swing.last = glm::degrees(std::acos(std::clamp(along.x, -1.0f, 1.0f)));
    swing.widest = std::max(swing.widest, swing.last);
  }
  // The rod goes at once, so the next call in the same world finds its own Rod by name and has no
  // old one in its way.
  world.engine().DestroyImmediate(rod);
  return swing;
}

TEST_F(Joints, ALimitsBiasTakesBackTheOvershootAndSoftnessLetsItGive) {
  const Swing plain = SwingIntoLimit(world, "");
  const Swing given = SwingIntoLimit(world, R"(, "softness": 1, "bias": 0.3)");
  // Compared exactly, not nearly: the same steps from the same start must give the same floats, so
  // a default other than 1 or 0.3, or anything left over from the first run, would show.
  EXPECT_EQ(given.widest, plain.widest) << "the defaults are the values joints always had";
  EXPECT_EQ(given.last, plain.last);
  // One step carries the rod past the limit; the bias takes the overshoot back.
  EXPECT_GT(plain.widest, 20.0f);
  EXPECT_LT(plain.last, 20.0f);
  const Swing unbiased = SwingIntoLimit(world, R"(, "bias": 0)");
  EXPECT_GT(unbiased.last, 22.0f) << "without bias the overshoot stays";
  // A soft limit starts holding at a share of its span.
  EXPECT_LT(SwingIntoLimit(world, R"(, "softness": 0.3)").widest, 12.0f);
}

TEST_F(Joints, ASoftnessOrBiasOutside0To1IsBroughtIntoIt) {
  struct Case {
    const char* json;
    const char* warning;
    // What the joint must report afterwards. A row sets one of the two, and the other keeps its
    // default: 1 for softness, 0.3 for bias.
    float softness, bias;
  };
  const Case cases[] = {
      {R"("softness": 1.5)", "softness 1.5 is not within 0..1; using 1", 1.0f, 0.3f},
      {R"("softness": -1)", "softness -1 is not within 0..1; using 0", 0.0f, 0.3f},
      {R"("bias": 2)", "bias 2 is not within 0..1; using 1", 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Cleared for every row, so the count below covers this row's load alone.
    Debug::ClearCaptured();
    world.Load(std::string(R"({"objects": [{"name": "Odd", "components": [
      {"type": "Rigidbody"}, {"type": "CharacterJoint", )") +
               c.json + "}]}]}");
    // Read straight after the load, with no step in between: the value must already be within
    // range by then.
    const CharacterJoint* joint = Get<CharacterJoint>("Odd");
    EXPECT_FLOAT_EQ(joint->softness(), c.softness);
    EXPECT_FLOAT_EQ(joint->bias(), c.bias);
    EXPECT_EQ(Debug::CountCaptured(std::string("physics: CharacterJoint on Odd: ") + c.warning), 1);
    // Each row loads another object called Odd into the same world, so the old one must be gone
    // before the next lookup by name.
    world.engine().DestroyImmediate(Find("Odd"));
  }
}

TEST_F(PhysicsTest, ASceneLoadClearsTheWorld) {
  world.engine().SetBuildList({SourcePath("assets/samples/physics_ragdoll.json")});
  world.engine().LoadScene(0);
  Steps(20);
  // The ragdoll accounts for 11 bodies and 10 joints; the other 8 bodies belong to the rest of the
  // room. Had the first load stayed, the counts after the second would be 38 and 20.
  EXPECT_EQ(physics.stats().bodies, 19);
  world.engine().LoadScene(0);
  Steps(20);
  EXPECT_EQ(physics.stats().bodies, 19) << "the old scene's bodies are gone";
  EXPECT_EQ(physics.stats().joints, 10);
}

}  // namespace
}  // namespace engine::test
