// Animators: clips from data, triggers, events calling actions, looping and holding.
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_text.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

// Plays clips written as scene data and reads the outcome from node poses, a label's text,
// particle counts and the captured log. LoadHand builds the scene that the hand tests share and
// keeps pointers to its parts, which hold only as long as that scene's objects do. The particle
// systems emit nothing by themselves and their particles live 100 seconds, so a particle count is
// the sum of what the Emit events have asked for. Times in the tests add up from one RunFor to the
// next.
class AnimatorTest : public RenderTest {
 protected:
  // A robot hand: an idle clip, and an "End" clip raising its Arm, calling the label's SetText
  // half way and the hand's own ParticleSystem.Emit at the end.
  void LoadHand(const std::string& endClipExtra = "") {
    // `endClipExtra` is pasted between two fields of the End clip, so it must be empty or end with
    // a comma, as `"next": "Idle",` does. The Emit event names no target and so acts on the hand's
    // own object, and the track's path is looked up below the hand.
    LoadWithCamera(R"(
      {"id": "label", "name": "Label", "components": [{"type": "WorldText"}]},
      {"id": "hand", "name": "Hand", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "startLifetime": 100, "startSpeed": 0},
        {"type": "Animator", "defaultClip": "Idle", "clips": [
          {"name": "Idle", "loop": true, "length": 1},
          {"name": "End", "trigger": "End", )" +
                   endClipExtra + R"(
           "tracks": [{"path": "Arm", "property": "position",
                       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 2, 0]},
                                {"time": 1, "value": [0, 1, 0]}]}],
           "events": [{"time": 0.5, "action": "SetText", "target": "#label/WorldText", "textArg": "top"},
                      {"time": 1, "action": "Emit", "intArg": 7}]}]}],
       "children": [{"name": "Arm"}]})");
    hand = GameObject::Find("Hand")->GetComponent<Animator>();
    arm = &GameObject::Find("Arm")->node();
    label = GameObject::Find("Label")->GetComponent<WorldText>();
    sparks = GameObject::Find("Hand")->GetComponent<ParticleSystem>();
  }

  Animator* hand = nullptr;
  Node* arm = nullptr;
  WorldText* label = nullptr;
  ParticleSystem* sparks = nullptr;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipToTheEndAndItsEventsCallActions) {
  LoadHand();
  world.Frames(2);
  ASSERT_EQ(hand->currentClip()->name, "Idle");

  hand->SetTrigger("End");
  // The trigger switches clips within the call; no frame has run in between.
  EXPECT_EQ(hand->currentClip()->name, "End");
  EXPECT_TRUE(hand->isPlaying());
  world.RunFor(0.25);
  // Half way from the key at 0 (y 0) to the key at 0.5 (y 2), so y is about 1. The tolerance
  // covers time moving in whole frames.
  EXPECT_NEAR(arm->localPosition().y, 1.0f, 0.05f);
  EXPECT_EQ(label->text(), "");

  // 0.25 + 0.3 = 0.55 s: past the SetText event at 0.5, not yet at the Emit event at 1.
  world.RunFor(0.3);
  EXPECT_EQ(label->text(), "top");
  EXPECT_EQ(sparks->particleCount(), 0);

  // Now about 1.05 s. End gives no length and stops with its last key and event at 1 s. The frame
  // that passes the end must still call that event and set the last key's exact value.
  world.RunFor(0.5);
  EXPECT_FALSE(hand->isPlaying());
  EXPECT_EQ(hand->currentClip()->name, "End");
  EXPECT_EQ(arm->localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(sparks->particleCount(), 7);

  world.RunFor(1.0);  // the last pose holds and the events do not come again
  EXPECT_EQ(arm->localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(sparks->particleCount(), 7);
}

TEST_F(AnimatorTest, AFinishedClipGoesOnToItsNextAndTriggersAreActions) {
  LoadHand(R"("next": "Idle",)");
  std::string error;
  // SetTrigger is called by its name through the registry, as an event in data would call it.
  ASSERT_TRUE(Registry::CallAction(*hand, "SetTrigger", std::string("End"), &error)) << error;
  // End is over at 1 s, so by 1.1 s the clip named in `next` has taken over.
  world.RunFor(1.1);
  ASSERT_NE(hand->currentClip(), nullptr);
  EXPECT_EQ(hand->currentClip()->name, "Idle");
  EXPECT_TRUE(hand->isPlaying());
  EXPECT_EQ(arm->localPosition(), Vec3(0, 1, 0));  // Idle moves nothing
}

TEST_F(AnimatorTest, ATriggerNoClipAnswersIsLoggedOnce) {
  LoadHand();
  world.Frames(1);
  hand->SetTrigger("Wave");
  // The same unknown trigger a second time: the log still counts one line, and Idle plays on
  // undisturbed.
  hand->SetTrigger("Wave");
  EXPECT_EQ(hand->currentClip()->name, "Idle");
  EXPECT_EQ(
      Debug::CountCaptured("render: Animator on \"Hand\": no clip answers the trigger \"Wave\""),
      1);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  LoadHand();
  hand->SetTrigger("End");
  world.RunFor(0.25);
  // Taken in mid-movement, at about y 1. Had the clip run on for the next 0.5 s, Arm would be near
  // 1.5, between the keys 2 and 1.
  const Vec3 held = arm->localPosition();
  hand->SetEnabled(false);
  world.RunFor(0.5);
  EXPECT_EQ(arm->localPosition(), held);
}

TEST_F(RenderTest, ALoopingClipCallsItsEventsEveryCycle) {
  LoadWithCamera(R"({"name": "Beacon", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "startLifetime": 100, "startSpeed": 0},
      {"type": "Animator", "defaultClip": "Blink", "clips": [
        {"name": "Blink", "loop": true, "length": 1,
         "events": [{"time": 0, "action": "Emit", "intArg": 1}, {"time": 0.5, "action": "Emit", "intArg": 10}]}]}]})");
  world.RunFor(2.6);  // cycles start at 0, 1 and 2; half way at 0.5, 1.5 and 2.5
  // The two events emit different amounts, so the total tells which was called: 3 * 1 + 3 * 10 =
  // 33. A missed start would give 32, a missed half 23.
  EXPECT_EQ(GameObject::Find("Beacon")->GetComponent<ParticleSystem>()->particleCount(), 33);
}

TEST_F(RenderTest, TracksSetRotationScaleAndActiveFlagsOfChildren) {
  LoadWithCamera(R"({"name": "Rig", "components": [
      {"type": "Animator", "defaultClip": "Show", "clips": [{"name": "Show", "tracks": [
        {"path": "Spinner", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]},
        {"path": "Spinner/Flag", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 1, 1]}]},
        {"path": "Spinner/Flag", "property": "active", "keys": [{"time": 0, "active": false}, {"time": 0.5, "active": true}]}]}]}],
      "children": [{"name": "Spinner", "children": [{"name": "Flag"}]}]})");
  GameObject* flag = GameObject::Find("Spinner")->node().Find("Flag")->gameObject();
  Node& spinner = GameObject::Find("Spinner")->node();
  world.Frames(1);
  // The key at time 0 already counts in the first frame.
  EXPECT_FALSE(flag->activeSelf());
  world.RunFor(0.25);
  // The track goes from 0 to 360 degrees, which are the same orientation. Only by blending the
  // angles themselves does the node turn at all: a quarter of the way is 90 degrees, and forward
  // moves from +z to +x.
  EXPECT_NEAR(glm::dot(spinner.forward(), Vec3(1, 0, 0)), 1.0f, 0.02f);  // a quarter turn
  // From 1 to 3 in one second: 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(flag->node().localScale().x, 1.5f, 0.05f);
  // Active flags are not blended; the value of the last key passed holds until the key at 0.5.
  EXPECT_FALSE(flag->activeSelf());
  world.RunFor(0.5);
  EXPECT_TRUE(flag->activeSelf());
  EXPECT_NEAR(glm::dot(spinner.forward(), Vec3(-1, 0, 0)), 1.0f, 0.02f);  // three quarters
}

TEST_F(RenderTest, AClipNamingAMissingChildIsLoggedAndPlaysTheRest) {
  LoadWithCamera(R"({"name": "Rig", "components": [
      {"type": "Animator", "defaultClip": "Move", "clips": [{"name": "Move", "tracks": [
        {"path": "Nobody", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]},
        {"path": "", "property": "wobble", "keys": [{"time": 0, "value": [0, 0, 0]}]},
        {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]}]}]})");
  // Both faulty tracks come before the good one, so the move to x 4 shows that they do not stop
  // the clip. An empty path means the Animator's own node. Each problem is logged once, however
  // many frames the clip plays.
  world.RunFor(1.2);
  EXPECT_EQ(GameObject::Find("Rig")->node().localPosition(), Vec3(4, 0, 0));
  EXPECT_EQ(Debug::CountCaptured(
                "render: Animator on \"Rig\": clip \"Move\": no node \"Nobody\" below \"Rig\""),
            1);
  EXPECT_EQ(Debug::CountCaptured(
                "render: Animator on \"Rig\": clip \"Move\": unknown property \"wobble\" (known: "
                "position, rotation, scale, active)"),
            1);
}

TEST_F(RenderTest, AnEventWhoseTargetWasDestroyedIsSkipped) {
  LoadWithCamera(R"(
      {"id": "label", "name": "Label", "components": [{"type": "WorldText"}]},
      {"name": "Rig", "components": [
        {"type": "Animator", "defaultClip": "Say", "clips": [{"name": "Say", "length": 1,
          "events": [{"time": 0.5, "action": "SetText", "target": "#label/WorldText", "textArg": "x"}]}]}]})");
  // The label goes after loading but before the event at 0.5 is due. The clip does not loop, so
  // having stopped by 1.2 s shows that it ran on past the event.
  Destroy(GameObject::Find("Label"));
  world.RunFor(1.2);
  EXPECT_FALSE(GameObject::Find("Rig")->GetComponent<Animator>()->isPlaying());
}

TEST_F(RenderTest, AnEventTargetOfAnotherFileIsALoadError) {
  const std::string error = world.LoadError(R"({"objects": [{"name": "Rig", "components": [
      {"type": "Animator", "clips": [{"name": "Say", "events": [{"time": 0, "action": "SetText", "target": "#nobody/WorldText"}]}]}]}]})");
  // An unknown target id fails the whole load, while an unknown track path is only logged when the
  // clip plays.
  EXPECT_NE(error.find("#nobody"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
