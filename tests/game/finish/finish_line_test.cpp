// The finish line: the player's place from the bots that came first, the bots stopped, and the
// ending's three sequences on real time up to the start of the aim.
#include "game/finish/finish_line.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text_label.h"
#include "game/camera/camera_controller.h"
#include "game/finish/aim_arrow.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/player/bot_ai.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Vec3;

// The text ends in a comma, so the result must be followed by another object in the list. The name
// is put before the names of the children to keep the two bots' ids apart. Arm and Body both carry
// a collider on layer 16 under one BotAI, which lets a test send the same bot through the line
// twice.
std::string Bot(const std::string& name) {
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "tag": "Bot", "components": [
      {"type": "Jetpack", "midSpine": "#)" +
         name + R"(Spine/Rigidbody"},
      {"type": "BotAI", "jetpack": "#)" +
         name + R"(/Jetpack", "hip": "#)" + name + R"(Spine", "decisionTimer": 0.5}], "children": [
      {"id": ")" +
         name + R"(Spine", "name": ")" + name +
         R"(Spine", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
      {"name": ")" +
         name + R"(Arm", "layer": 16, "components": [{"type": "SphereCollider"}]},
      {"name": ")" +
         name + R"(Body", "layer": 16, "components": [{"type": "SphereCollider"}]}]},)";
}

// A finish line with the ending's times C, F and R, the player with its hip, two bots, the
// door, the cannon platform and the aim arrow.
std::string EndingScene(float c, float f, float r) {
  // The hip waits at z = 50, short of the trigger box around z = 55, so it does not cross the line
  // by itself. The third camera offset, (0, 7, -3), is the one the aim is expected to use.
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager"},
    {"type": "GameplayLoop", "jetpack": "#player/Jetpack"},
    {"type": "UIManager", "placeDisplay": "#place/TextLabel", "dummyDamageUI": "#dummy"}]},
  {"name": "Camera", "components": [{"type": "CameraController", "target": "#player",
    "offsets": [{"yOffset": 1}, {"yOffset": 2}, {"yOffset": 7, "zOffset": -3}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "place", "name": "Place", "components": [{"type": "TextLabel"}]},
    {"id": "dummy", "name": "DamageDummy", "components": [{"type": "RectTransform"}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "layer": 9, "components": [
    {"type": "Jetpack", "bones": ["#hip/Rigidbody", "#leg/Rigidbody"], "midSpine": "#hip/Rigidbody"}], "children": [
    {"id": "hip", "name": "Hip", "tag": "Hip", "layer": 9, "position": [0, 3, 50], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]},
    {"id": "leg", "name": "Leg", "layer": 9, "position": [0, 2, 50], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]}]},
  )" + Bot("Bot1") +
         Bot("Bot2") + R"(
  {"id": "center", "name": "Center", "position": [0, 4, 60]},
  {"id": "door", "name": "Door", "components": [{"type": "Animator", "clips": [
    {"name": "DoorOpen", "trigger": "Open", "length": 0.2}, {"name": "DoorClose", "trigger": "Close", "length": 0.2}]}]},
  {"name": "Platform", "tag": "Ending", "components": [{"type": "Animator", "clips": [
    {"name": "Rise", "trigger": "Show", "length": 0.5}]}], "children": [
    {"name": "CannonSpot", "position": [0, 5, 70]},
    {"id": "barrel", "name": "Barrel", "position": [0, 5, 70]}]},
  {"name": "Arrow", "tag": "AimArrow", "position": [0, 6, 80], "components": [
    {"type": "AimArrow", "cannon": "#barrel", "movementSpeed": 1, "shootForce": 10}]},
  {"name": "Finish", "position": [0, 0, 55], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [20, 20, 1]},
    {"type": "FinishLine", "playerLayer": 9, "centerAt": "#center", "finishDoorAnimator": "#door/Animator",
     "centerRagdollTime": )" +
         std::to_string(c) + R"(, "fallInWaitTime": )" + std::to_string(f) +
         R"(, "riseCannonPlatformLength": )" + std::to_string(r) + R"(}]}
]})";
}

class FinishLineTest : public ::testing::Test {
 protected:
  // May be called several times in a test: the old world is destroyed before the new one is made,
  // and `finish` is looked up anew. The default times are those of the timeline test.
  void Open(float c = 0.5f, float f = 0.3f, float r = 0.4f) {
    world.reset();
    world = std::make_unique<GameWorld>();
    world->Load(EndingScene(c, f, r));
    world->Frames(1);
    GameManager::instance->StartGame();
    finish = world->FindComponent<FinishLine>("Finish");
  }
  // Reports the contact directly instead of moving bodies through the trigger, which makes the
  // order of arrival exact and independent of the physics step.
  void Enter(const char* colliderObject) {
    finish->OnTriggerEnter(*world->FindComponent<engine::Collider>(colliderObject));
  }
  std::string PlaceShown() { return world->FindComponent<engine::TextLabel>("Place")->text(); }
  BotAI& Bot(const char* name) { return *world->FindComponent<BotAI>(name); }
  // An animator that has not played yet has no current clip; the empty string stands for that, so
  // tests can compare names without a null check.
  std::string Clip(const char* animatorObject) {
    const engine::AnimationClip* clip =
        world->FindComponent<engine::Animator>(animatorObject)->currentClip();
    return clip ? clip->name : "";
  }
  engine::Rigidbody& Body(const char* name) {
    return *world->FindComponent<engine::Rigidbody>(name);
  }

  std::unique_ptr<GameWorld> world;
  // Belongs to `world` and is valid just until the next world is made.
  FinishLine* finish = nullptr;
};

// `shown` is fixed when the player enters, `counted` goes on. The counter starts at 1 and rises by
// one for each bot not seen before: a bot arriving after the player leaves "1st" on the screen but
// brings the count to 2. A second collider of the same bot, or another bone of the player, changes
// neither.
TEST_F(FinishLineTest, ThePlaceCountsTheDistinctBotsThatFinishedFirst) {
  struct Case {
    const char* name;
    std::vector<const char*> before, after;
    std::string shown;
    int counted;
  } cases[] = {
      {"the player first", {}, {}, "1st\nPLACE", 1},
      {"after two bots", {"Bot1Arm", "Bot2Body"}, {}, "3rd\nPLACE", 3},
      {"a bot after the player", {}, {"Bot1Body"}, "1st\nPLACE", 2},
      {"one bot's two colliders", {"Bot1Arm", "Bot1Body"}, {}, "2nd\nPLACE", 2},
      {"the player twice, with another bone", {"Bot2Arm"}, {"Hip", "Leg"}, "2nd\nPLACE", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    for (const char* o : c.before) Enter(o);
    Enter("Hip");
    for (const char* o : c.after) Enter(o);
    EXPECT_EQ(PlaceShown(), c.shown);
    EXPECT_EQ(finish->PlayersPlace(), c.counted);
    // The run report tells the place the player was given, not the later count.
    engine::Report report;
    finish->WriteReport(report);
    // The first character of the label, as in "3rd", is the place as a digit; this works for
    // places up to 9.
    EXPECT_EQ(std::get<long long>(report.sections().at("game").at("place")), c.shown[0] - '0');
  }
}

TEST_F(FinishLineTest, EveryBotThatEntersIsStoppedBeforeAndAfterThePlayer) {
  Open();
  Enter("Bot1Arm");
  EXPECT_TRUE(Bot("Bot1").HasFinished());
  EXPECT_FALSE(Bot("Bot2").HasFinished());
  // From here on the ending runs, and the second bot must still be stopped although its arrival no
  // longer affects the player's place.
  Enter("Hip");
  Enter("Bot2Body");
  EXPECT_TRUE(Bot("Bot2").HasFinished());
}

TEST_F(FinishLineTest, OtherLayersAndBotLayerCollidersOfNoBotAreIgnored) {
  Open();
  // This second Load adds to the scene that is already open, so `finish` stays valid. Stray has
  // the bots' layer but no BotAI above it, Crate has neither.
  world->Load(R"({"objects": [
    {"name": "Stray", "layer": 16, "components": [{"type": "SphereCollider"}]},
    {"name": "Crate", "layer": 3, "components": [{"type": "SphereCollider"}]}]})");
  Enter("Stray");
  Enter("Crate");
  EXPECT_FALSE(finish->IsTriggered());
  // 1 is the starting value, so neither collider was counted as a finisher.
  EXPECT_EQ(finish->PlayersPlace(), 1);
}

// What the ending has done, checked at the real-time instants of its timeline.
struct EndingSnapshot {
  // Snap fills these members by position. Its list must keep this order, as two swapped bools
  // would still compile and make the checks read the wrong state.
  bool hipKinematic, legKinematic, cameraPaused, aiming, dummyShown;
  std::string door, platform;
  float cameraSpeed;
};

// The parameter is the time scale under which the whole ending is played.
class EndingTimeline : public FinishLineTest, public ::testing::WithParamInterface<float> {
 protected:
  EndingSnapshot Snap() {
    return {Body("Hip").isKinematic(),
            Body("Leg").isKinematic(),
            CameraController::instance->IsPaused(),
            world->FindComponent<AimArrow>("Arrow")->IsAiming(),
            world->Find("DamageDummy")->activeSelf(),
            Clip("Door"),
            Clip("Platform"),
            CameraController::instance->GetSpeed()};
  }
};

TEST_P(EndingTimeline, RunsOnRealTimeWhateverTheTimeScale) {
  // C = 0.5, F = 0.3, R = 0.4: door at 0.5, camera stop at 1.25, platform at 1.4, aim at 1.8.
  Open(0.5f, 0.3f, 0.4f);
  // Turned on beforehand, so that finding it off after the entry is the work of the ending.
  engine::RenderSettings::SetFog(true);
  // RunFor also counts real seconds, so the same checkpoints must hold at half speed. A sequence
  // that waited on game time would come late there.
  engine::Time::SetTimeScale(GetParam());
  Enter("Hip");
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Ending);
  EXPECT_FALSE(engine::RenderSettings::fog());
  EXPECT_EQ(PlaceShown(), "1st\nPLACE");

  EndingSnapshot s = Snap();
  // The hip is frozen at once because the centring moves it; the door's opening releases it again.
  EXPECT_TRUE(s.hipKinematic);
  EXPECT_FALSE(Body("Hip").useGravity());
  EXPECT_FLOAT_EQ(s.cameraSpeed, 25.0f);
  EXPECT_EQ(s.door, "");

  // The checks come in pairs about 0.05 s before and after an event, here at 0.45 and 0.55 around
  // the door at 0.5. Changing one of these steps shifts all the later checkpoints, since the times
  // add up.
  world->RunFor(0.45);
  EXPECT_EQ(Snap().door, "") << "not before C";
  world->RunFor(0.1);
  s = Snap();
  EXPECT_EQ(s.door, "DoorOpen");
  EXPECT_FALSE(s.hipKinematic);
  EXPECT_FALSE(s.legKinematic);
  EXPECT_TRUE(Body("Leg").useGravity()) << "the ragdoll falls through the door";

  world->RunFor(0.65);  // 1.2
  EXPECT_FALSE(Snap().cameraPaused);
  world->RunFor(0.1);  // 1.3
  s = Snap();
  EXPECT_TRUE(s.cameraPaused);
  EXPECT_EQ(s.door, "DoorClose");
  EXPECT_EQ(s.platform, "");

  world->RunFor(0.15);  // 1.45
  s = Snap();
  // The bones were released at the door and are now frozen a second time, before the platform has
  // finished rising.
  EXPECT_TRUE(s.hipKinematic);
  EXPECT_TRUE(s.legKinematic);
  EXPECT_EQ(s.platform, "Rise");
  EXPECT_FALSE(s.aiming);
  EXPECT_TRUE(s.dummyShown);

  world->RunFor(0.3);  // 1.75
  EXPECT_FALSE(Snap().aiming);
  world->RunFor(0.1);  // 1.85
  s = Snap();
  EXPECT_TRUE(s.aiming);
  EXPECT_FALSE(s.dummyShown) << "the race interface is hidden";
  EXPECT_FALSE(s.cameraPaused);
  // The camera follows at 25 during the fall and is slowed to 15 for the cannon, after its pause
  // has ended.
  EXPECT_FLOAT_EQ(s.cameraSpeed, 15.0f);
  EXPECT_EQ(CameraController::instance->GetTarget(), &world->Find("CannonSpot")->node());
  EXPECT_EQ(CameraController::instance->GetTargetOffset(), engine::Vec3(0, 7, -3));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, EndingTimeline, ::testing::Values(1.0f, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // GoogleTest allows just letters, digits and underscores in these
                           // names, so the value itself, with its point, could not serve as one.
                           return info.param == 1.0f ? std::string("FullSpeed")
                                                     : std::string("HalfSpeed");
                         });

// With C = 0 there is no time over which to spread the pull, so a single frame must already put
// the hip exactly on the centre and open the door.
TEST_F(FinishLineTest, WithNoCentringTimeTheDoorOpensAndTheHipIsCentredAtOnce) {
  Open(0.0f, 0.3f, 0.4f);
  Enter("Hip");
  world->Frames(1);
  EXPECT_EQ(Clip("Door"), "DoorOpen");
  EXPECT_EQ(world->Find("Hip")->node().position(), engine::Vec3(0, 4, 60));
}

TEST_F(FinishLineTest, TheCentringPullsTheHipToTheCentrePointOverItsTime) {
  Open(0.5f, 0.3f, 0.4f);
  Enter("Hip");
  world->RunFor(0.25);
  const engine::Vec3 halfway = world->Find("Hip")->node().position();
  // The halfway check asks just for a place between start and centre, which leaves the shape of
  // the movement free.
  EXPECT_GT(halfway.z, 50.0f);
  EXPECT_LT(halfway.z, 60.0f);
  // Stops at 0.45 s, before the door opens at 0.5. After that the released hip would fall and its
  // position would say nothing about the centring.
  world->RunFor(0.2);
  EXPECT_NEAR(world->Find("Hip")->node().position().z, 60.0f, 0.1f);
}

TEST_F(FinishLineTest, TheDataActionsFreezeReleaseAndStillTheRagdoll) {
  Open();
  // The leg needs a speed to lose; without it the final check for zero would pass even if
  // ClearAllVelocity did nothing.
  Body("Leg").SetVelocity({0, 0, 5});
  // `true` is the argument of the first action, std::monostate stands for an action without one.
  // The order matters as well: the bones are frozen first and then stilled.
  for (const auto& [action, arg] : std::vector<std::pair<const char*, engine::ActionArg>>{
           {"SetKinematicBones", true}, {"ClearAllVelocity", std::monostate{}}}) {
    std::string error;
    ASSERT_TRUE(engine::Registry::CallAction(*finish, action, arg, &error)) << error;
  }
  EXPECT_TRUE(Body("Hip").isKinematic());
  EXPECT_TRUE(Body("Leg").isKinematic());
  std::string error;
  ASSERT_TRUE(engine::Registry::CallAction(*finish, "SetKinematicBones", false, &error));
  EXPECT_FALSE(Body("Leg").isKinematic());
  // Checked after the release, to show that the old speed of 5 does not come back when the leg is
  // handed to the physics again.
  EXPECT_EQ(Body("Leg").velocity(), engine::Vec3(0.0f));
}

TEST_F(FinishLineTest, PutInCannonCarriesTheHipWithTheRobotHandThenStartsTheAim) {
  // Open is not used because the scene text has to be changed before it is loaded.
  world = std::make_unique<GameWorld>();
  std::string scene = EndingScene(0.5f, 0.3f, 0.4f);
  const std::string fields = R"("playerLayer": 9,)";
  // The searched text must match EndingScene character by character. If it were not found, replace
  // would get npos as its position and throw std::out_of_range.
  scene.replace(scene.find(fields), fields.size(),
                fields + R"( "robotHand": "#hand", "putInCannonAnimationWaitTime": 0.4,
                "putInCannonAnimationLength": 1, "putInCannonAnimationSpeed": 2,)");
  const std::string finishObject = R"({"name": "Finish")";
  // The hand is put in front of the Finish object, and its text ends in the comma that separates
  // the two.
  scene.insert(scene.find(finishObject),
               R"({"id": "hand", "name": "Hand", "position": [0, 9, 65]},)"
               "\n  ");
  world->Load(scene);
  world->Frames(1);
  finish = world->FindComponent<FinishLine>("Finish");
  engine::Time::SetTimeScale(0.0f);  // the carry runs on real time
  std::string error;
  ASSERT_TRUE(engine::Registry::CallAction(*finish, "PutInCannon", std::monostate{}, &error));
  // The animation speed divides both times: the wait is 0.4 / 2 = 0.2 s and the carry 1 / 2 = 0.5
  // s. This check at 0.15 s and the next at 0.25 s lie on either side of the wait.
  world->RunFor(0.15);
  EXPECT_EQ(Clip("Door"), "") << "waits 0.4 / 2 s";
  world->RunFor(0.1);
  EXPECT_EQ(Clip("Door"), "DoorOpen");
  EXPECT_TRUE(Body("Leg").isKinematic());
  // The test moves the hand itself, in place of an animation; the hip must be at the new place one
  // frame later.
  world->Find("Hand")->node().SetPosition({1, 9, 66});
  world->Frames(1);
  EXPECT_EQ(world->Find("Hip")->node().position(), Vec3(1, 9, 66));
  EXPECT_FALSE(world->FindComponent<AimArrow>("Arrow")->IsAiming());
  // The aim is due at 0.2 + 0.5 = 0.7 s, and this step ends shortly after that.
  world->RunFor(0.5);
  EXPECT_TRUE(world->FindComponent<AimArrow>("Arrow")->IsAiming());
  EXPECT_EQ(CameraController::instance->GetTargetOffset(), Vec3(0, 7, -3));
  engine::Time::SetTimeScale(1.0f);  // the shrink is a tween on game time
  // While the time scale was 0 the shrinking stood still, so it is given its time here, after the
  // aim has already begun.
  world->RunFor(0.3);
  EXPECT_EQ(world->Find("Hip")->node().localScale(), Vec3(0.0f)) << "shrunk into the cannon";
}

}  // namespace
}  // namespace game::test
