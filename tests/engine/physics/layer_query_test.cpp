// Layers and the collision matrix from project data, queries with layer masks, and bad settings.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

namespace engine::test {
namespace {

// DataValue is given a pointer to the local document, which therefore has to live until Read
// returns. The text must be well-formed JSON, since parse throws on a syntax error; only its
// content may be wrong.
bool ReadSettings(const std::string& json, PhysicsSettings& out, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(json);
  return PhysicsSettings::Read(DataValue(&doc), "project.json", out, error);
}

// The game's own physics settings, as assets/project.json gives them.
PhysicsSettings GameLayers() {
  // With a file that cannot be opened, parse throws on the empty input, so the test fails instead
  // of running with default layers.
  std::ifstream in(SourcePath("assets/project.json"));
  const nlohmann::json doc = nlohmann::json::parse(in);
  PhysicsSettings s;
  std::string error;
  // These checks are EXPECT and not ASSERT because a fatal assertion returns without a value,
  // which a function returning settings cannot do.
  EXPECT_TRUE(doc.contains("physics"));
  EXPECT_TRUE(PhysicsSettings::Read(DataValue(&doc["physics"]), "assets/project.json", s, error))
      << error;
  return s;
}

class Layers : public PhysicsTest {
 protected:
  // The settings go in through the base constructor, so they are given before a test body loads
  // its scene. GoogleTest builds a fixture for each test, so the file is read anew each time.
  Layers() : PhysicsTest(GameLayers()) {}
};

// The ball layer is given to both falling bodies, the ground layer to both the solid box and the
// trigger.
struct PairCase {
  const char* name;
  int ball;
  int ground;
  bool meet;
};

class LayerPairs : public Layers, public ::testing::WithParamInterface<PairCase> {};

// Two separate drops share the scene. Ball falls on the solid Ground, whose top is at y 0, while
// Bead falls through the trigger Pad at x 8. Ground ends at x 5, so Bead misses it and cannot add
// to its collisions.
TEST_P(LayerPairs, TheGamesMatrixDecidesWhoMeets) {
  const PairCase c = GetParam();
  world.Load(R"({"objects": [
    {"name": "Ground", "layer": )" +
             std::to_string(c.ground) + R"(, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "ContactProbe"}]},
    {"name": "Pad", "layer": )" +
             std::to_string(c.ground) + R"(, "position": [8, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Ball", "layer": )" +
             std::to_string(c.ball) + R"(, "position": [0, 2, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Bead", "layer": )" +
             std::to_string(c.ball) + R"(, "position": [8, 3, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]}
  ]})");
  Steps(100);
  // A ball that meets the ground rests with its centre near 0.5, one radius above the top; one
  // that does not falls on below 0. The sign of the height is enough to tell them apart.
  EXPECT_EQ(PositionOf("Ball").y > 0.0f, c.meet);
  EXPECT_EQ(Get<ContactProbe>("Ground")->collisions.size(), c.meet ? 1u : 0u);
  EXPECT_EQ(Get<ContactProbe>("Pad")->triggers.size(), c.meet ? 1u : 0u)
      << "triggers obey the matrix too";
  // The query must agree with what the simulation just did.
  EXPECT_EQ(Physics::LayersCollide(c.ball, c.ground), c.meet);
}

// The pairs 9 with 16 and 11 with 17 appear in both orders, so the answer must not depend on which
// layer falls and which lies still.
INSTANTIATE_TEST_SUITE_P(
    Matrix, LayerPairs,
    ::testing::Values(
        // The player's ragdoll and the bots' race through each other.
        PairCase{"PlayerThroughBots", 9, 16, false}, PairCase{"BotsThroughPlayer", 16, 9, false},
        // A ragdoll's bones meet each other, the level and whatever else.
        PairCase{"PlayerBonesMeet", 9, 9, true}, PairCase{"BotBonesMeet", 16, 16, true},
        PairCase{"PlayerOnTheLevel", 9, 0, true}, PairCase{"BotsOnTheLevel", 16, 0, true},
        // Wall pieces ignore their neighbours but meet their breakers and the ragdolls.
        PairCase{"PiecesThroughPieces", 11, 11, false},
        PairCase{"BreakersReachPieces", 17, 11, true},
        PairCase{"PiecesReachBreakers", 11, 17, true}, PairCase{"PlayerReachesPieces", 9, 11, true},
        PairCase{"BotsReachPieces", 16, 11, true}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The ball starts at rest on the ground, since layers 0 and 16 meet. Layers 9 and 16 do not, so
// the change has to end a contact that already exists, without anyone moving the ball.
TEST_F(Layers, AnObjectThatChangesLayerFollowsTheMatrixAtOnce) {
  world.Load(R"({"objects": [
    {"name": "Ground", "layer": 16, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Ball", "layer": 0, "position": [0, 0.5, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}
  ]})");
  Steps(20);
  EXPECT_NEAR(PositionOf("Ball").y, 0.5f, 0.02f);
  Find("Ball")->SetLayer(9);
  Steps(30);
  // A centre below the ground's top can only mean that the ball sank through.
  EXPECT_LT(PositionOf("Ball").y, 0.0f);
}

// Ties the bare numbers used in the tests above to the names in the project data. An unknown name
// gives -1, which is no valid layer.
TEST_F(Layers, TheGamesLayersHaveTheirNames) {
  EXPECT_EQ(Physics::NameToLayer("PlayerBones"), 9);
  EXPECT_EQ(Physics::NameToLayer("DestructiblePieces"), 11);
  EXPECT_EQ(Physics::NameToLayer("BotBones"), 16);
  EXPECT_EQ(Physics::NameToLayer("PieceBreakers"), 17);
  EXPECT_EQ(Physics::NameToLayer("Default"), 0);
  EXPECT_EQ(Physics::NameToLayer("Nothing"), -1);
}

// Three colliders stacked under a ray: a solid on layer 0 lowest, a solid on layer 9 above it
// and a trigger on layer 17 on top.
constexpr const char* kStack = R"({"objects": [
  {"name": "Low", "layer": 0, "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Mid", "layer": 9, "position": [0, 3, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]},
  {"name": "Top", "layer": 17, "position": [0, 5, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true}]}
]})";

struct RayCase {
  const char* name;
  LayerMask mask;
  TriggerQuery triggers;
  const char* expected;  // "" for no hit
};

class RayMasks : public Layers, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, TheFirstHitOnTheMaskedLayersIsReported) {
  const RayCase c = GetParam();
  world.Load(kStack);
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance must come out in world units. Top's
  // surface at 5.5 is 4.5 from the start, not 2.25.
  const bool found =
      Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -2, 0), hit, 100.0f, c.mask, c.triggers);
  ASSERT_EQ(found, std::string(c.expected) != "");
  // With no hit there is nothing in the result to check.
  if (!found) return;
  EXPECT_EQ(hit.gameObject->name(), c.expected);
  // Each shape reaches half a unit above its centre: 5 + 0.5, 3 + 0.5 and 1 + 0.5.
  const float top = std::string(c.expected) == "Top"   ? 5.5f
                    : std::string(c.expected) == "Mid" ? 3.5f
                                                       : 1.5f;
  EXPECT_NEAR(hit.point.y, top, 1e-3f);
  EXPECT_NEAR(hit.distance, 10.0f - top, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // Mid alone has a Rigidbody; a hit on either of the others must report none.
  EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.expected) == "Mid");
}

// The first case leaves triggers to the project's settings, so it counts on those letting queries
// meet them. With layers 0 and 9 both masked in, Mid wins because it is nearer to the start. Layer
// 17 holds just a trigger, so ignoring triggers leaves nothing to hit.
INSTANTIATE_TEST_SUITE_P(
    Table, RayMasks,
    ::testing::Values(
        RayCase{"AllLayersWithTriggers", LayerMask::All(), TriggerQuery::UseSettings, "Top"},
        RayCase{"AllLayersWithoutTriggers", LayerMask::All(), TriggerQuery::Ignore, "Mid"},
        RayCase{"DefaultOnly", LayerMask::Of({0}), TriggerQuery::Collide, "Low"},
        RayCase{"PlayerAndDefault", LayerMask::Of({0, 9}), TriggerQuery::Collide, "Mid"},
        RayCase{"BotsOnly", LayerMask::Of({16}), TriggerQuery::Collide, ""},
        RayCase{"TriggerLayerIgnoringTriggers", LayerMask::Of({17}), TriggerQuery::Ignore, ""},
        RayCase{"NoLayers", LayerMask::None(), TriggerQuery::Collide, ""}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(Layers, RaysAndLinesStopAtTheirLength) {
  world.Load(kStack);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 4.0f));
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 4.6f));
  EXPECT_FALSE(Physics::Linecast(Vec3(0, 10, 0), Vec3(0, 6, 0)));
  RaycastHit hit;
  // The mask lets the line pass through Top and Mid to reach Low.
  ASSERT_TRUE(Physics::Linecast(Vec3(0, 10, 0), Vec3(0, 0, 0), hit, LayerMask::Of({0})));
  EXPECT_EQ(hit.gameObject->name(), "Low");
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 0, 0), 100.0f)) << "no direction";
}

// The large sphere spans y 0.8 to 5.2, past Low's top at 1.5 and Top's underside at 4.5. The small
// one spans 2.5 to 3.5 and meets Mid alone.
TEST_F(Layers, OverlapSphereFindsEachColliderOnceWithOrWithoutTriggers) {
  world.Load(kStack);
  // The names keep their order and any repeats, so a collider reported twice, or out of the
  // expected order, fails the comparison.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 3, 0), 2.2f)),
            (std::vector<std::string>{"Low", "Mid", "Top"}));
  EXPECT_EQ(
      names(Physics::OverlapSphere(Vec3(0, 3, 0), 2.2f, LayerMask::All(), TriggerQuery::Ignore)),
      (std::vector<std::string>{"Low", "Mid"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 3, 0), 2.2f, LayerMask::Of({9, 17}))),
            (std::vector<std::string>{"Mid", "Top"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 3, 0), 0.5f)), (std::vector<std::string>{"Mid"}));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(10, 3, 0), 1.0f).empty());
}

// The bounds query finds what a ray inside the box could meet, by layer and trigger, and a
// collider moved by code since the step where it is now.
TEST_F(Layers, CollidersInBoundsFindsWhatARayInsideCouldMeet) {
  world.Load(kStack);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name());
    return out;
  };
  const Vec3 lo(-0.1f, 0.0f, -0.1f), hi(0.1f, 10.0f, 0.1f);  // round the rays of the stack
  EXPECT_EQ(names(Physics::CollidersInBounds(lo, hi)),
            (std::vector<std::string>{"Low", "Mid", "Top"}));
  EXPECT_EQ(names(Physics::CollidersInBounds(hi, lo, LayerMask::All(), TriggerQuery::Ignore)),
            (std::vector<std::string>{"Low", "Mid"}))
      << "corners in either order";
  EXPECT_EQ(names(Physics::CollidersInBounds(lo, hi, LayerMask::Of({9, 17}))),
            (std::vector<std::string>{"Mid", "Top"}));
  // Shows that this box is empty beforehand, so Low's appearance in it below can only come from
  // the move.
  EXPECT_TRUE(Physics::CollidersInBounds(Vec3(5, 0, 0), Vec3(6, 10, 0)).empty());
  // No step runs between this move and the queries. Low must be found at its new place and, in the
  // last query, be gone from the old one.
  Find("Low")->node().SetPosition(Vec3(5.5f, 1, 0));
  EXPECT_EQ(names(Physics::CollidersInBounds(Vec3(5, 0, 0), Vec3(6, 10, 0))),
            (std::vector<std::string>{"Low"}));
  EXPECT_EQ(names(Physics::CollidersInBounds(lo, hi, LayerMask::Of({0}))),
            std::vector<std::string>{});
}

struct BadSettings {
  const char* json;
  const char* message;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.message; }

// Needs no physics world, since reading the settings works on JSON alone.
class SettingsErrors : public ::testing::TestWithParam<BadSettings> {};

// The whole message is compared, so a change in its wording, or in the list of known keys, has to
// be made in the table too.
TEST_P(SettingsErrors, NameTheFileAndTheKey) {
  PhysicsSettings s;
  std::string error;
  EXPECT_FALSE(ReadSettings(GetParam().json, s, error));
  EXPECT_EQ(error, GetParam().message);
}

// Each entry has one mistake, often just outside the range: layer 32 where 31 is the last, 0
// iterations where 1 is the least. In ignoreCollisions[0][1] the first index is the pair and the
// second the member, here "Bots". Default is listed among the named layers although that JSON
// names only Bones.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsErrors,
    ::testing::Values(
        BadSettings{R"({"gravty": [0, -9.81, 0]})",
                    "project.json: physics.gravty: unknown key (known: comment, gravity, layers, "
                    "ignoreCollisions, solverIterations, substeps, queriesHitTriggers)"},
        BadSettings{R"({"substeps": 3})", "project.json: physics.substeps: expected 1, 2, 4 or 8"},
        BadSettings{R"({"gravity": [0, -9.81]})",
                    "project.json: physics.gravity: expected [x, y, z]"},
        BadSettings{R"({"layers": {"Bones": 32}})",
                    "project.json: physics.layers.Bones: a layer is a number from 0 to 31"},
        BadSettings{R"({"layers": {"Bones": 9}, "ignoreCollisions": [["Bones", "Bots"]]})",
                    "project.json: physics.ignoreCollisions[0][1]: no layer is named \"Bots\" "
                    "(named: Default (0), Bones (9))"},
        BadSettings{R"({"ignoreCollisions": [[1, 2, 3]]})",
                    "project.json: physics.ignoreCollisions[0]: expected a pair of layers, like "
                    "[\"Player\", 16]"},
        BadSettings{R"({"solverIterations": 0})",
                    "project.json: physics.solverIterations: expected a whole number from 1 to "
                    "200"}),
    ::engine::test::PrintedName());

}  // namespace
}  // namespace engine::test
