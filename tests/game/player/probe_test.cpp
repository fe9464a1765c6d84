// The ray probe ahead of an object and the offset keeper.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "game/player/detector.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// A probe at the origin turned by `yaw` degrees, and a unit box on `boxLayer` at `boxAt`, held by
// a body on the object "Crate" whose child "Lid" carries the collider.
std::string ProbeScene(const std::string& probeFields, const std::string& boxAt, int boxLayer = 3,
                       float yaw = 0.0f) {
  // The literal is closed and reopened around each inserted value. probeFields lands directly
  // after the objectLayer list, so it must be empty or begin with a comma, or the JSON will not
  // parse.
  return R"({"objects": [
  {"name": "Probe", "rotation": [0, )" +
         std::to_string(yaw) + R"(, 0], "components": [
    {"type": "Detector", "objectLayer": [3])" +
         probeFields + R"(}]},
  {"name": "Crate", "position": )" +
         boxAt + R"(, "components": [{"type": "Rigidbody", "isKinematic": true}], "children": [
    {"name": "Lid", "layer": )" +
         std::to_string(boxLayer) + R"(, "components": [{"type": "BoxCollider"}]}]}
]})";
}

// With the defaults the ray starts at (0, 0.5, 1) and ends 25 lower, at y = -24.5. A unit box
// centred at y = -10 lies in its way, while one at y = -26 has its top at -25.5 and is missed by
// one unit. The box at z = -0.9 ends at z = -0.4, short of the ray's z = 1.
TEST(Detector, ProbesStraightDownFromAheadOfTheObject) {
  const struct {
    const char* what;
    std::string fields;
    std::string boxAt;
    int boxLayer;
    float yaw;
    bool hits;
  } cases[] = {
      {"defaults, a box below the point ahead", "", "[0, -10, 1]", 3, 0.0f, true},
      {"defaults, a box beyond the ray's 25 units", "", "[0, -26, 1]", 3, 0.0f, false},
      {"a box right below the object itself", "", "[0, -10, -0.9]", 3, 0.0f, false},
      {"a box on a layer the probe ignores", "", "[0, -10, 1]", 4, 0.0f, false},
      {"turned right, it probes along its own forward", "", "[1, -10, 0]", 3, 90.0f, true},
      {"turned right, world axes probe along z", R"(, "useGlobalDirection": true)", "[1, -10, 0]",
       3, 90.0f, false},
      {"a check direction to the right, 3 units out", R"(, "checkDirX": 1, "checkDirZ": 0,
       "checkDistance": 3)",
       "[3, -10, 0]", 3, 0.0f, true},
      {"a ray along +z", R"(, "rayDirection": [0, 0, 2], "rayLength": 5)", "[0, 0.5, 5]", 3, 0.0f,
       true},
  };
  // Turned 90 degrees, the object's forward is +x, so the ray starts above x = 1 and meets the box
  // there. With world axes it starts above z = 1 instead and misses that box, which ends at z =
  // 0.5. The ray along +z runs from z = 1 to z = 6 and meets the box's near face at z = 4.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld game;
    game.Load(ProbeScene(c.fields, c.boxAt, c.boxLayer, c.yaw));
    game.Frames(2);
    auto* probe = game.FindComponent<Detector>("Probe");
    EXPECT_EQ(probe->HasDetected(), c.hits);
    EXPECT_EQ(probe->DetectedGO(), c.hits ? game.Find("Lid") : nullptr)
        << "the object of the collider hit, not its body's";
  }
}

// The pitch of 90 degrees points forward straight down, which separates world up from the object's
// own up. The start is (2, 1, 0) + (0, -1, 0) + (0, 0.5, 0) = (2, 0.5, 0); a lift along the
// object's own up would give (2, 0, 0.5).
TEST(Detector, TheRayStartsOneUnitAheadAndHalfAUnitUpAlongWorldUp) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Probe", "position": [2, 1, 0], "rotation": [90, 0, 0],
    "components": [{"type": "Detector"}]}]})");
  game.Frames(1);
  auto* probe = game.FindComponent<Detector>("Probe");
  probe->Detect();
  const engine::Vec3 ahead = game.Find("Probe")->node().forward();
  const engine::Vec3 expected = engine::Vec3(2, 1, 0) + ahead + engine::Vec3(0, 0.5f, 0);
  EXPECT_NEAR(glm::length(probe->RayStart() - expected), 0.0f, 1e-5f);
  EXPECT_EQ(probe->RayDirection(), engine::Vec3(0, -1, 0));
  // The check direction reads back as it was set, not turned with the object, even though the
  // start point uses the turned one.
  EXPECT_EQ(probe->CheckDirection(), engine::Vec3(0, 0, 1));
  EXPECT_FALSE(probe->HasDetected()) << "no layers given: nothing is hit";
}

TEST(Detector, ALostTargetClearsTheResultOnTheNextFrame) {
  GameWorld game;
  game.Load(ProbeScene("", "[0, -10, 1]"));
  game.Frames(2);
  auto* probe = game.FindComponent<Detector>("Probe");
  ASSERT_TRUE(probe->HasDetected());
  // The box now spans x from 19.5 to 20.5, far from the ray at x = 0. The single frame that
  // follows has to carry the move into the physics world and probe again.
  game.Find("Crate")->node().SetPosition({20.0f, -10.0f, 1.0f});
  game.Frames(1);
  EXPECT_FALSE(probe->HasDetected());
  // The object pointer must be cleared along with the flag, or a caller could go on using a target
  // that is no longer under the ray.
  EXPECT_EQ(probe->DetectedGO(), nullptr);
}

TEST(KeepOffset, StaysAtTheTargetsPositionPlusTheOffsetWithoutItsTurn) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"id": "target", "name": "Target", "position": [1, 2, 3]},
    {"name": "Shadow", "components": [{"type": "KeepOffset", "target": "#target",
      "offset": [0, -1, 2]}]}]})");
  game.Frames(1);
  engine::Node& shadow = game.Find("Shadow")->node();
  // (1, 2, 3) + (0, -1, 2) = (1, 1, 5).
  EXPECT_EQ(shadow.position(), engine::Vec3(1, 1, 5));
  engine::Node& target = game.Find("Target")->node();
  target.SetPosition({4, 0, 10});
  // The quarter turn is what tells the two behaviours apart: an offset turned with the target
  // would become (2, -1, 0) and put the shadow at (6, -1, 10) instead of (4, -1, 12).
  target.SetEulerAngles({0, 90, 0});
  game.Frames(1);
  EXPECT_EQ(shadow.position(), engine::Vec3(4, -1, 12));
}

}  // namespace
}  // namespace game::test
