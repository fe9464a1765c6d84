// Scene data that leaves out what an obstacle needs is refused at load with one message naming
// the file, the object and the field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/game/support/game_world.h"
#include "tests/support/case_name.h"

namespace game::test {
namespace {

// One row of the table: a scene with a single fault in its data and the text its refusal must
// contain. The test loads the scene, takes the error as a string and searches it, so a new rule
// for scene data needs only a new row here and no new test body.
struct Refused {
  // Says in words what is wrong with the scene; it is what PrintTo writes for the row.
  const char* what;
  // The whole scene as JSON text, loaded directly rather than from a file on disk.
  const char* scene;
  const char* message;  // the message holds this
};
// GoogleTest picks this up by argument-dependent lookup when it prints a parameter, so it must
// stay in the same namespace as Refused. Without it a failing row would appear as bytes instead of
// words.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.what; }

// Needs no state of its own; it only ties the rows to the test body.
class RefusedObstacle : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedObstacle, NamesTheFileTheObjectAndTheField) {
  const Refused& c = GetParam();
  // A new world for each row, so nothing loaded by one row is there for the next.
  GameWorld game;
  // The refusal comes back as text for the test to examine. An empty text would fail both checks
  // below, so a scene that loads without complaint cannot pass.
  const std::string error = game.world().LoadError(c.scene);
  // A search and not a comparison, because the file name comes first and some rows give only the
  // start of a long message, such as "Bot: BotAI.finished: this field is run-time state".
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  // Starting rfind at position 0 lets it match only at the very beginning, so this is a prefix
  // test: the message must open with the name the scene was loaded under.
  EXPECT_EQ(error.rfind("test-scene: ", 0), 0u) << error;
}

// The rows cover three kinds of refusal: a needed reference, name or list that is missing or too
// short, a number outside its range, and a field that only the running game may set. Limits differ
// by field: "more than 0" refuses 0 itself, "at least 0" accepts it, and a chance may be 0 or 100
// but not 150. Rows about missing references fill in the other needed ones, so the expected
// message is about the field under test: the mover without waypoints still names its movingObject.
// For a list entry the message carries the index, as in skins[0].unlocked.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedObstacle,
    ::testing::Values(
        Refused{
            "a damage system with no records",
            R"({"objects": [{"name": "Managers", "components": [{"type": "DamageSystem", "armorParts": []}]}]})",
            "Managers: DamageSystem.armorParts: needs one record for each armor piece"},
        Refused{
            "an armor piece with no model",
            R"({"objects": [{"name": "Head", "components": [{"type": "ArmorPart", "key": "helmet"}]}]})",
            "Head: ArmorPart.gfx: needs the armor model"},
        Refused{
            "a showcase with more keys than models",
            R"({"objects": [{"id": "m", "name": "Show", "components": [{"type": "PlayerArmorShowcase",
                  "armorKeys": ["helmet", "boot"], "armorParts": ["#m"]}]}]})",
            "Show: PlayerArmorShowcase.armorParts: needs one model for each key"},
        Refused{
            "a waypoint mover with no waypoints",
            R"({"objects": [{"id": "cart", "name": "Cart", "components": [{"type": "WaypointMovement",
                  "movingObject": "#cart"}]}]})",
            "Cart: WaypointMovement.wapoints: needs an object whose children are the waypoints"},
        Refused{"a waypoint mover whose route has no children",
                R"({"objects": [{"id": "route", "name": "Route"}, {"id": "cart", "name": "Cart",
                  "components": [{"type": "WaypointMovement", "wapoints": "#route", "movingObject": "#cart"}]}]})",
                "Cart: WaypointMovement.wapoints: needs an object whose children"},
        Refused{"a waypoint mover with nothing to move",
                R"({"objects": [{"id": "route", "name": "Route", "children": [{"name": "A"}]},
                  {"name": "Cart", "components": [{"type": "WaypointMovement", "wapoints": "#route"}]}]})",
                "Cart: WaypointMovement.movingObject: needs the object that travels"},
        Refused{
            "a treadmill with no material",
            R"({"objects": [{"name": "Belt", "components": [{"type": "MoveTreadmill", "speed": 1}]}]})",
            "Belt: MoveTreadmill.treadmillMat: needs the belt's material"},
        Refused{"a treadmill that wraps at 0",
                R"({"objects": [{"name": "Belt", "components": [{"type": "MoveTreadmill",
                  "treadmillMat": "mat:materials/treadmill.json", "repeatAt": 0}]}]})",
                "Belt: MoveTreadmill.repeatAt: the value 0 must be more than 0"},
        Refused{
            "a door trigger with no animator",
            R"({"objects": [{"name": "Door", "components": [{"type": "TriggerAnimatorOnCollision",
                  "triggerName": "Open"}]}]})",
            "Door: TriggerAnimatorOnCollision.doorAnimator: needs the animator it opens"},
        Refused{"a door trigger with no trigger name",
                R"({"objects": [{"id": "d", "name": "Door", "components": [{"type": "Animator"},
                  {"type": "TriggerAnimatorOnCollision", "doorAnimator": "#d/Animator"}]}]})",
                "Door: TriggerAnimatorOnCollision.triggerName: needs the name of the trigger"},
        Refused{"a jetpack's heat, which play builds",
                R"({"objects": [{"name": "Pilot", "components": [{"type": "Jetpack",
                  "overheat": 0.5}]}]})",
                "Pilot: Jetpack.overheat: this field is run-time state, set by the game as it "
                "runs; a scene file cannot set it"},
        Refused{"a bot that has finished before the race",
                R"({"objects": [{"name": "Bot", "components": [{"type": "BotAI",
                  "finished": true}]}]})",
                "Bot: BotAI.finished: this field is run-time state"},
        Refused{"a finish line whose cannon animation never plays",
                R"({"objects": [{"name": "Finish", "components": [{"type": "FinishLine",
                  "putInCannonAnimationSpeed": 0}]}]})",
                "Finish: FinishLine.putInCannonAnimationSpeed: the value 0 must be more than 0"},
        Refused{"a bot's chance above 100",
                R"({"objects": [{"name": "Bot", "components": [{"type": "BotAI",
                  "chanceToUseJetpack": 150}]}]})",
                "Bot: BotAI.chanceToUseJetpack: the value 150 must be from 0 to 100"},
        Refused{"a bot that decides every 0 seconds",
                R"({"objects": [{"name": "Bot", "components": [{"type": "BotAI",
                  "decisionTimer": 0}]}]})",
                "Bot: BotAI.decisionTimer: the value 0 must be more than 0"},
        Refused{"a negative cooldown",
                R"({"objects": [{"name": "Breaker", "components": [{"type": "ArmorDestructor",
                  "cooldown": -1}]}]})",
                "Breaker: ArmorDestructor.cooldown: the value -1 must be at least 0"},
        Refused{"a negative cannon shot",
                R"({"objects": [{"name": "Arrow", "components": [{"type": "AimArrow",
                  "shootForce": -5}]}]})",
                "Arrow: AimArrow.shootForce: the value -5 must be at least 0"},
        Refused{"a camera that adapts its angle every 0 seconds",
                R"({"objects": [{"name": "Camera", "components": [{"type": "CameraController",
                  "adaptCameraAngleTimer": 0}]}]})",
                "Camera: CameraController.adaptCameraAngleTimer: the value 0 must be more than 0"},
        Refused{"a skin owned by the scene, not by the save",
                R"({"objects": [{"name": "Shop", "components": [{"type": "SkinManager",
                  "skins": [{"name": "Red", "unlocked": true}]}]}]})",
                "Shop: SkinManager.skins[0].unlocked: this field is run-time state"}),
    ::engine::test::PrintedName());

}  // namespace
}  // namespace game::test
