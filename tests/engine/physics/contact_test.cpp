// Trigger and collision entries: once per pair when contact begins, to both sides and to the
// body's object; fast bodies through thin triggers.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

using Contacts = PhysicsTest;
using Names = std::vector<std::string>;

// The gate fills the heights 1.5 to 2.5 and the ball starts above it, so it overlaps the trigger
// for several steps on its way down. One name in each list shows that staying inside adds no
// entries.
TEST_F(Contacts, TriggerEntryComesOncePerPairToBothSides) {
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Gate", "position": [0, 2, 0], "components": [
      {"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Ball", "position": [0, 4, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25}, {"type": "ContactProbe"}]}
  ]})");
  // At 0.02 seconds a step this is 3 seconds, while the fall of 3.75 units takes about 0.9, so the
  // ball is at rest when it is checked.
  Steps(150);
  EXPECT_EQ(Get<ContactProbe>("Gate")->triggers, Names{"Ball"});
  EXPECT_EQ(Get<ContactProbe>("Ball")->triggers, Names{"Gate"});
  EXPECT_EQ(Get<ContactProbe>("Ball")->collisions, Names{"Ground"})
      << "it passed the trigger and landed";
  EXPECT_TRUE(Get<ContactProbe>("Gate")->collisions.empty());
  // The ground's top is at height 0, so the resting centre is one radius above it.
  EXPECT_NEAR(PositionOf("Ball").y, 0.25f, 0.03f);
}

TEST_F(Contacts, LeavingAndEnteringAgainCountsAgain) {
  world.Load(R"({"objects": [
    {"name": "Zone", "components": [
      {"type": "SphereCollider", "radius": 1, "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Mover", "position": [0, 0, -5], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
  ]})");
  GameObject* mover = Find("Mover");
  // The shapes overlap at 0 and are well apart at -5 and 5. The three zeros in a row are one stay,
  // so the path enters at its second, sixth and eighth place: three entries.
  const std::vector<float> path{-5, 0, 0, 0, 5, 0, -5, 0};
  for (float z : path) {
    mover->node().SetPosition(Vec3(0, 0, z));
    // Two steps at each place make even a short stay span more than one step.
    Steps(2);
  }
  EXPECT_EQ(Get<ContactProbe>("Zone")->triggers, (Names{"Mover", "Mover", "Mover"}))
      << "a kinematic body moved by code enters a static trigger";
}

// Shell has a collider but no Rigidbody of its own, so it belongs to the body of its parent. Gem
// must name the object with the collider, while both Shell and Body hear of Gem, once each.
TEST_F(Contacts, AColliderOnAChildReportsToItselfAndToItsBody) {
  world.Load(R"({"objects": [
    {"name": "Gem", "position": [0, 1, 0], "components": [
      {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Body", "position": [0, 3, 0],
     "components": [{"type": "Rigidbody"}, {"type": "ContactProbe"}],
     "children": [{"name": "Shell", "components": [
       {"type": "SphereCollider", "radius": 0.25}, {"type": "ContactProbe"}]}]}
  ]})");
  Steps(60);
  EXPECT_EQ(Get<ContactProbe>("Gem")->triggers, Names{"Shell"});
  EXPECT_EQ(Get<ContactProbe>("Shell")->triggers, Names{"Gem"});
  EXPECT_EQ(Get<ContactProbe>("Body")->triggers, Names{"Gem"});
}

// Post stands in the path of Right only; Left passes two units beside it. The cart needs 50 steps
// to bring Right's centre to z 3, so 60 steps take it through the trigger.
TEST_F(Contacts, ABodyOfSeveralCollidersNamesTheOneThatTouched) {
  world.Load(R"({"objects": [
    {"name": "Post", "position": [1, 0, 3], "components": [
      {"type": "SphereCollider", "radius": 0.3, "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Cart", "components": [{"type": "Rigidbody", "useGravity": false},
                                    {"type": "ContactProbe"}],
     "children": [
       {"name": "Left", "position": [-1, 0, 0],
        "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "ContactProbe"}]},
       {"name": "Right", "position": [1, 0, 0],
        "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "ContactProbe"}]}]}
  ]})");
  Get<Rigidbody>("Cart")->SetVelocity(Vec3(0, 0, 3));
  Steps(60);
  EXPECT_EQ(Get<ContactProbe>("Post")->triggers, Names{"Right"});
  EXPECT_EQ(Get<ContactProbe>("Right")->triggers, Names{"Post"});
  EXPECT_TRUE(Get<ContactProbe>("Left")->triggers.empty());
  EXPECT_EQ(Get<ContactProbe>("Cart")->triggers, Names{"Post"});
  RaycastHit hit;
  // The ray starts above where Left is now, after the cart has moved, so the query has to find the
  // collider at its present place. It reports the child as the object hit and the cart's body as
  // the rigidbody.
  ASSERT_TRUE(Physics::Raycast(PositionOf("Left") + Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Left");
  EXPECT_EQ(hit.rigidbody, Get<Rigidbody>("Cart"));
}

// Only Gate's probe is disabled, not its collider. The trigger still works, which is why Ball
// hears of Gate while Gate's own probe stays silent.
TEST_F(Contacts, DisabledComponentsAndInactiveObjectsHearNothing) {
  world.Load(R"({"objects": [
    {"name": "Gate", "components": [
      {"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true},
      {"type": "ContactProbe", "enabled": false}]},
    {"name": "Ball", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25}, {"type": "ContactProbe"}]}
  ]})");
  Steps(60);
  EXPECT_TRUE(Get<ContactProbe>("Gate")->triggers.empty());
  EXPECT_EQ(Get<ContactProbe>("Ball")->triggers, Names{"Gate"});
}

TEST_F(Contacts, CollisionEntryCarriesTheOtherSideAndTheImpact) {
  world.Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "ContactProbe"}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider"}, {"type": "ContactProbe"}]}
  ]})");
  Steps(100);
  auto* crate = Get<ContactProbe>("Crate");
  auto* ground = Get<ContactProbe>("Ground");
  ASSERT_EQ(crate->collisions, Names{"Ground"});
  ASSERT_EQ(ground->collisions, Names{"Crate"}) << "a static collider hears it too";
  EXPECT_EQ(crate->last.collider, Get<Collider>("Ground"));
  // The ground has no Rigidbody, so the crate sees a null body on the other side, while the ground
  // sees the crate's.
  EXPECT_EQ(crate->last.rigidbody, nullptr);
  EXPECT_EQ(crate->last.thisCollider, Get<Collider>("Crate"));
  EXPECT_EQ(ground->last.rigidbody, Get<Rigidbody>("Crate"));
  EXPECT_NEAR(crate->last.normal.y, 1.0f, 1e-3f) << "the ground pushes the crate up";
  // Each side's normal points towards itself, so the two have opposite signs.
  EXPECT_NEAR(ground->last.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(crate->last.point.y, 0.0f, 0.05f);
  // A fall of 2.5 units meets the ground at about 7 units/s.
  EXPECT_NEAR(crate->last.relativeVelocity.y, 7.0f, 0.4f);
  // The relative velocity is the other side's minus one's own: for the crate 0 - (-7) = 7, for the
  // ground -7 - 0 = -7.
  EXPECT_NEAR(ground->last.relativeVelocity.y, -7.0f, 0.4f);
}

// The mover goes from x -3 to 3, straight through the wall around 0. Neither side is a trigger and
// no dynamic body takes part, so no collision entry may come.
TEST_F(Contacts, KinematicBodiesOnlyTriggerAgainstStaticColliders) {
  world.Load(R"({"objects": [
    {"name": "Wall", "components": [{"type": "BoxCollider", "size": [1, 4, 4]}, {"type": "ContactProbe"}]},
    {"name": "Mover", "position": [-3, 0, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}, {"type": "ContactProbe"}]}
  ]})");
  for (int i = 1; i <= 60; ++i) {
    // Each target lies 0.1 units further and is followed by one step, so the body spends many
    // steps inside the wall.
    Get<Rigidbody>("Mover")->MovePosition(Vec3(-3.0f + 0.1f * static_cast<float>(i), 0, 0));
    Steps(1);
  }
  EXPECT_TRUE(Get<ContactProbe>("Mover")->collisions.empty());
  EXPECT_TRUE(Get<ContactProbe>("Wall")->collisions.empty());
}

// The two balls reach the trigger at nearly the same time, so one is taken out of the simulation
// while the other is touching the trigger or about to.
TEST_F(Contacts, AHandlerMayDisableWhatItTouches) {
  class Eater : public Component {
   public:
    // Deactivates the object from inside the callback, while the entries of the step are being
    // handed out.
    void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
  };
  world.Load(R"({"objects": [
    {"name": "Mouth", "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]},
    {"name": "A", "position": [0, 1.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}, {"type": "ContactProbe"}]},
    {"name": "B", "position": [0.3, 1.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}, {"type": "ContactProbe"}]}
  ]})");
  // Eater is a local class without a type name for the scene text, so it is added by code, before
  // the first step.
  Find("Mouth")->AddComponent<Eater>();
  GameObject* a = Find("A");
  GameObject* b = Find("B");
  Steps(40);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  Steps(5);
  // Mouth has only a collider, so with both balls switched off no body may be left in the
  // simulation.
  EXPECT_EQ(physics.stats().bodies, 0);
}

TEST_F(Contacts, AHandlerMayBringInABodyAndPushItAtOnce) {
  // As a glass panel does with its shards: they wait inactive, and the first entry shows them
  // and blows them away.
  class Shatter : public Component {
   public:
    void OnTriggerEnter(Collider&) override {
      // The object must be active before the push: its body comes in and gets its impulse within
      // the same callback, with no step between.
      shard->SetActive(true);
      // The centre of the blast is one unit behind the shard at the origin, so the push goes
      // towards positive z, which the checks at the end read.
      shard->GetComponent<Rigidbody>()->AddExplosionForce(10, Vec3(0, 0, -1), 2.5f, 1,
                                                          ForceMode::Impulse);
    }
    // Not owned. It has to be set before the first trigger entry, since the handler uses it
    // directly.
    GameObject* shard = nullptr;
  };
  world.Load(R"({"objects": [
    {"name": "Panel", "components": [{"type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true}]},
    {"name": "Shard", "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.05]}]},
    {"name": "Ball", "position": [0, 0, -3], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}]}
  ]})");
  GameObject* shard = Find("Shard");
  shard->SetActive(false);
  Find("Panel")->AddComponent<Shatter>()->shard = shard;
  // The ball touches the panel after 2.7 units, at 0.2 units a step in the 14th step. That leaves
  // about 16 of the 30 steps for the shard to fly.
  Get<Rigidbody>("Ball")->SetVelocity(Vec3(0, 0, 10));
  Steps(30);
  ASSERT_TRUE(shard->activeSelf());
  EXPECT_GT(PositionOf("Shard").z, 0.5f) << "blown forward";
  EXPECT_GT(Get<Rigidbody>("Shard")->velocity().z, 1.0f);
}

// At 50 units/s a body moves a whole unit per step: a 0.5-unit trigger can lie between two
// steps' poses. Each shot starts five and a half steps' travel before the line.
// How the shot moves: with a velocity, by MovePosition, or by code moving its node.
enum class Drive { Velocity, MovePosition, NodeMoved };

// One shot at one trigger. The thickness is the trigger's depth along z, the direction of flight,
// and the speed is in units per second for all three ways of moving.
struct FastCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  float radius;
  float thickness;
  float speed;
  Drive drive;
};

class FastBodies : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBodies, AreReportedByThinTriggersTheyCross) {
  const FastCase c = GetParam();
  const float travel = c.speed * Engine::kFixedStep;
  // The half step puts the line midway between two poses. At 50 units/s the shot stands at z -0.5
  // and then 0.5, while trigger and sphere touch only within 0.25 + 0.1 = 0.35 of the centre, so
  // no pose overlaps and only a sweep can find the crossing.
  const float start = -5.5f * travel;
  const std::string scene = R"({"objects": [
    {"name": "Line", "components": [{"type": "BoxCollider", "size": [10, 10, )" +
                            std::to_string(c.thickness) + R"(], "isTrigger": true},
                                    {"type": "ContactProbe"}]},
    {"name": "Shot", "position": [0, 0, )" +
                            std::to_string(start) + R"(], "components": [
      {"type": "Rigidbody", "useGravity": false, "isKinematic": )" +
                            std::string(c.drive == Drive::Velocity ? "false" : "true") + R"(},
      {"type": "SphereCollider", "radius": )" +
                            std::to_string(c.radius) + R"(},
      {"type": "ContactProbe"}]}
  ]})";
  world.Load(scene);
  Rigidbody* shot = Get<Rigidbody>("Shot");
  // A velocity is set once and carries the shot; the other two ways need a new place before every
  // step, given in the loop.
  if (c.drive == Drive::Velocity) shot->SetVelocity(Vec3(0, 0, c.speed));
  for (int i = 1; i <= 12; ++i) {
    // Computed from the step number and not added up, so rounding errors do not grow along the
    // path. The twelfth place is 6.5 steps' travel beyond the line.
    const Vec3 next(0, 0, start + travel * static_cast<float>(i));
    if (c.drive == Drive::MovePosition) shot->MovePosition(next);
    if (c.drive == Drive::NodeMoved) Find("Shot")->node().SetPosition(next);
    Steps(1);
  }
  // Without this check a shot stopped at the line would look like a crossing.
  ASSERT_GT(PositionOf("Shot").z, 3.0f) << "it flew through";
  // One name on each side: the sweep must not report the same crossing twice.
  EXPECT_EQ(Get<ContactProbe>("Line")->triggers, Names{"Shot"});
  EXPECT_EQ(Get<ContactProbe>("Shot")->triggers, Names{"Line"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FastBodies,
    ::testing::Values(FastCase{"Sphere50ThroughHalfUnit", 0.1f, 0.5f, 50.0f, Drive::Velocity},
                      FastCase{"Sphere80ThroughSheet", 0.05f, 0.02f, 80.0f, Drive::Velocity},
                      FastCase{"KinematicMover50", 0.1f, 0.5f, 50.0f, Drive::MovePosition},
                      FastCase{"KinematicNodeMoved50", 0.1f, 0.5f, 50.0f, Drive::NodeMoved},
                      // Six units a frame, as a shot moved by code on a long frame: it moves on
                      // every frame, so it is swept, not put somewhere new.
                      FastCase{"KinematicNodeMoved300", 0.1f, 0.5f, 300.0f, Drive::NodeMoved}),
    [](const ::testing::TestParamInfo<FastCase>& info) { return std::string(info.param.name); });

// How a thin trigger gets to where a fast body crosses it, after the body's sweeps began: by
// code moving its node, by MovePosition of its kinematic body, carried by the simulation, or
// switched on there.
enum class SheetMove { NodeMoved, MovePosition, Simulated, SwitchedOn };

struct SheetCase {
  const char* name;
  SheetMove move;
};

class MovedTriggers : public PhysicsTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(MovedTriggers, AreSweptWhereTheyAreNow) {
  // The sheet ends up between two of the shot's step poses, far from where it was when the
  // sweeps began, so only a sweep on the sheet's bounds of now can report the crossing.
  const SheetMove move = GetParam().move;
  // At 80 units/s a step is 1.6 units, so the shot starts at -8.8 and the sheet ends up at -8.8 +
  // 32.8 = 24. The shot's poses around it are 23.2 after 20 steps and 24.8 after 21, while the two
  // touch only within 0.06.
  const float travel = 80.0f * Engine::kFixedStep;
  const float start = -5.5f * travel;
  const float there = start + 20.5f * travel;
  // A sheet that is switched on waits at its final place from the start; the others begin ten
  // units beyond it.
  const float before = move == SheetMove::SwitchedOn ? there : there + 10.0f;
  // The sheet gets a Rigidbody only where physics moves it: a kinematic one for MovePosition, a
  // dynamic one without gravity for the simulated case. Otherwise it is a collider without a body.
  const std::string body =
      move == SheetMove::MovePosition ? R"({"type": "Rigidbody", "isKinematic": true},)"
      : move == SheetMove::Simulated  ? R"({"type": "Rigidbody", "useGravity": false},)"
                                      : "";
  world.Load(R"({"objects": [
    {"name": "Sheet", "position": [0, 0, )" +
             std::to_string(before) + R"(], "components": [)" + body + R"(
      {"type": "BoxCollider", "size": [10, 10, 0.02], "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Shot", "position": [0, 0, )" +
             std::to_string(start) + R"(], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.05},
      {"type": "ContactProbe"}]}
  ]})");
  GameObject* sheet = Find("Sheet");
  // Has to come before the first steps, or the sweeps would begin with the sheet already present.
  if (move == SheetMove::SwitchedOn) sheet->SetActive(false);
  Get<Rigidbody>("Shot")->SetVelocity(Vec3(0, 0, 80.0f));
  // These two steps let the shot's sweeps begin while the sheet is still far off or switched off.
  Steps(2);
  switch (move) {
    case SheetMove::NodeMoved:
      sheet->node().SetPosition(Vec3(0, 0, there));
      break;
    case SheetMove::MovePosition:
      sheet->GetComponent<Rigidbody>()->MovePosition(Vec3(0, 0, there));
      break;
    case SheetMove::Simulated:
      // Ten units back in five steps, then still.
      sheet->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, -100.0f));
      // At 2 units a step, five steps take the sheet from 34 to 24. The shot has then done 7 of
      // the 20 steps before its crossing, so the sheet is in place in time.
      Steps(5);
      sheet->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
      break;
    case SheetMove::SwitchedOn:
      sheet->SetActive(true);
      break;
  }
  // The crossing falls in the shot's 21st step. With the two steps before, 25 more reach at least
  // the 27th in every case.
  Steps(25);
  // Makes sure the sheet really got to its place, so that the entry checked below belongs to the
  // crossing there.
  ASSERT_NEAR(sheet->node().position().z, there, 0.05f);
  ASSERT_GT(PositionOf("Shot").z, there + 0.5f * travel) << "it flew past the sheet";
  EXPECT_EQ(sheet->GetComponent<ContactProbe>()->triggers, Names{"Shot"});
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedTriggers,
                         ::testing::Values(SheetCase{"NodeMoved", SheetMove::NodeMoved},
                                           SheetCase{"MovePosition", SheetMove::MovePosition},
                                           SheetCase{"Simulated", SheetMove::Simulated},
                                           SheetCase{"SwitchedOn", SheetMove::SwitchedOn}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                           return std::string(info.param.name);
                         });

// The counterpart to the shots whose node is moved before every step: those are swept even at six
// units a step, but a single jump of ten units counts as being put somewhere new.
TEST_F(Contacts, AKinematicBodyPutFarAwayIsNotSweptThroughTriggersOnTheWay) {
  world.Load(R"({"objects": [
    {"name": "Line", "components": [{"type": "BoxCollider", "size": [10, 10, 0.5], "isTrigger": true},
                                    {"type": "ContactProbe"}]},
    {"name": "Shot", "position": [0, 0, -5], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1}]}
  ]})");
  // The only move, made before the first step. The line at 0 lies halfway between the old place
  // and the new one.
  Find("Shot")->node().SetPosition(Vec3(0, 0, 5));
  // More than one step, so that an entry reported late would show as well.
  Steps(3);
  EXPECT_TRUE(Get<ContactProbe>("Line")->triggers.empty());
}

// At 1.2 units a step the poses next to the wall would be -0.7 and 0.5, both clear of it, since
// sphere and wall touch only within 0.2 of its centre. Comparing poses alone would let the shot
// through.
TEST_F(Contacts, AFastBodyDoesNotPassThroughAThinWall) {
  world.Load(R"({"objects": [
    {"name": "Wall", "components": [{"type": "BoxCollider", "size": [10, 10, 0.2]}]},
    {"name": "Shot", "position": [0, 0, -5.5], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.1},
      {"type": "ContactProbe"}]}
  ]})");
  Get<Rigidbody>("Shot")->SetVelocity(Vec3(0, 0, 60));
  // Unstopped, the shot would be at z 12.5 after these steps, so a place below 0 shows that the
  // wall held it.
  Steps(15);
  EXPECT_LT(PositionOf("Shot").z, 0.0f);
  EXPECT_EQ(Get<ContactProbe>("Shot")->collisions, Names{"Wall"});
}

}  // namespace
}  // namespace engine::test
