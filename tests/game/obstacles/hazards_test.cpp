// Hazards and pickups: what each one does to the object that enters it, filtered by layer, and
// the one-shot flags that keep a bomb, a glass panel, a gem and a door trigger to one go.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/debug.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/data/project.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/services/haptics.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/obstacles/gem.h"
#include "tests/game/support/game_world.h"
#include "tests/support/case_name.h"

namespace game::test {
namespace {

using engine::Audio;
using engine::Vec3;
using State = GameManager::GameState;

// The scene texts write these layers out as plain 9 and 16 in playerLayer, opponentLayer,
// collisionLayer and collideWith, so a change here has to be made there too.
constexpr int kPlayer = 9;
constexpr int kBot = 16;

// A ball with no gravity on a layer, flying along +z from `z` at 10 units/s; it reaches a
// trigger at z 0 after about (-z / 10) s.
std::string Ball(const std::string& name, int layer, float z, float x = 0.0f, float y = 0.0f) {
  // snprintf cuts the text at the buffer's size instead of running past it, so a very long name
  // would leave JSON that does not parse.
  char text[400];
  std::snprintf(text, sizeof text,
                R"({"name": "%s", "layer": %d, "position": [%g, %g, %g], "components": [
                  {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]},
                  {"type": "SphereCollider", "radius": 0.2}]})",
                name.c_str(), layer, x, y, z);
  return text;
}

// The managers the pickups and hazards report to, then `objects`.
std::string Scene(const std::string& objects) {
  // A comma already stands before `objects`, so the text must hold at least one object and must
  // not begin with a comma of its own.
  return R"({"objects": [
    {"name": "Managers", "components": [
      {"type": "SaveLoadManager"}, {"type": "GameManager"}, {"type": "MoneyManager"},
      {"type": "UIManager", "scorePopUpTemplate": "tpl:test/pop-up"}, {"type": "VibrationController"},
      {"type": "SFXController", "sfxPlayerTemplate": "tpl:test/sfx-player",
       "collect": "clip:sounds/collect_gem.wav", "collectVolume": 1,
       "explosion": "clip:sounds/explosion.wav", "explosionVolume": 1}]},
    )" + objects +
         "]}";
}

class Hazards : public ::testing::Test {
 protected:
  void Open(const std::string& objects) {
    game.PutTemplate(
        "test/sfx-player",
        R"({"object": {"name": "SfxPlayer", "components": [{"type": "AudioSource"}]}})");
    game.PutTemplate("test/pop-up", R"({"object": {"name": "PopUp"}})");
    game.PutTemplate("test/boom", R"({"object": {"name": "Boom"}})");
    game.Load(Scene(objects));
    game.Frames(1);
    // The sounds and haptics are cleared after the first frame, so the tests count only what
    // happens once Open has returned.
    Audio::ClearPlayed();
    engine::Haptics::ClearRequests();
  }
  int Played(const std::string& clip) const {
    int n = 0;
    for (const engine::PlayRecord& r : Audio::Played()) n += r.clip == clip;
    return n;
  }
  int Count(const std::string& name) {
    int n = 0;
    // Empty slots, objects about to be destroyed and inactive ones are skipped, so the count is of
    // what is live in the scene. The null test has to come first because the rest goes through the
    // pointer.
    for (engine::GameObject* o : game.engine().objects())
      n += o && !o->isDestroying() && o->activeInHierarchy() && o->name() == name;
    return n;
  }
  Vec3 Velocity(const std::string& name) {
    return game.FindComponent<engine::Rigidbody>(name)->velocity();
  }
  State GameState() const { return GameManager::instance->CurrentGameState(); }

  // A frame is as long as one physics step, so flight times can be worked out from the balls' 10
  // units/s.
  GameWorld game{engine::Time::kFixedDeltaTime};
};

// The components list is left open: a test adds its own component and then closes the list and the
// object. The box reaches from z -0.1 to 0.1, so a ball of radius 0.2 touches it while its centre
// is between -0.3 and 0.3. A ball that starts at z -0.5 is therefore inside from about 0.02 s to
// 0.08 s.
const char* kTrigger =
    R"("components": [{"type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true})";

TEST_F(Hazards, AHazardEndsTheRunAtOnceForThePlayerAndLetsABotPass) {
  // Two real ragdolls drop through a hazard lying on the floor: the bot's (its bones on the
  // bots' layer) first, the player's a little later.
  Open(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
         {"type": "BoxCollider", "size": [20, 1, 20]}]},
       {"name": "Saw", "position": [0, 0.5, 0], "components": [
         {"type": "BoxCollider", "size": [6, 1, 2], "isTrigger": true},
         {"type": "Hazard", "playerLayer": 9}]},
       {"name": "BotRagdoll", "template": "tpl:templates/ragdoll.json", "layer": 16,
        "position": [-1.5, 0.3, 0]},
       {"name": "PlayerRagdoll", "template": "tpl:templates/ragdoll.json", "position": [1.5, 2, 0]})");
  GameManager::instance->StartGame();
  // The hazard fills the space from the floor up to y 1. The bot starts at y 0.3, inside it, while
  // the player starts at y 2 and is still falling after these 10 frames.
  game.Frames(10);
  EXPECT_EQ(GameState(), State::Play) << "the bot's bones are in the hazard, unharmed";
  int frames = 0;
  // The limit of 60 frames turns a hazard that never fires into a failed check instead of an
  // endless loop.
  while (GameState() == State::Play && frames < 60) {
    game.Frames(1);
    ++frames;
  }
  EXPECT_EQ(GameState(), State::GameOver);
  EXPECT_EQ(GameManager::instance->GameOverReason(), "Burnt by lava");
  EXPECT_GT(game.Find("PlayerRagdoll")->node().GetChild(0)->position().y, 1.5f)
      << "over in the step the player's lowest bone entered, with no delay: the hip is still up";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(Hazards, ABombEnteredBySeveralBonesInOneStepGoesOffOnceAndRemovesItself) {
  // The real ragdoll stands inside the bomb: every bone enters it in the first step. The robot
  // hand joint on the same object logs each entry.
  Open(R"({"name": "Bomb", "position": [0, 1, 0], "components": [
         {"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": true},
         {"type": "Bomb", "collideWith": [9], "explosionForce": 30, "explosionEffectTemplate": "tpl:test/boom"},
         {"type": "RobotHandJoint"}]},
       {"name": "Ragdoll", "template": "tpl:templates/ragdoll.json", "position": [0, 0, 0]})");
  // The log is emptied here so that the entries counted below come from the next frame alone.
  engine::Debug::ClearCaptured();
  game.Frames(1);
  int entries = 0;
  // rfind with position 0 can match only at the start of the line, so this is a test for the
  // prefix.
  for (const std::string& line : engine::Debug::Captured())
    entries += line.rfind("Trigger Enter ", 0) == 0;
  EXPECT_GT(entries, 5) << "several bones entered in the same step";
  // There are more than five entries but one sound and one effect, so the bomb's one-shot flag has
  // to be set during the first entry and not at the end of the step.
  EXPECT_EQ(Played("clip:sounds/explosion.wav"), 1);
  EXPECT_EQ(Count("Boom"), 1);
  // The two waits fall on either side of the bomb's 0.1 s: at about 0.06 s it is still there, at
  // about 0.12 s it is gone. The later 2 s take the effect past its own time.
  game.RunFor(0.06);
  EXPECT_NE(engine::GameObject::Find("Bomb"), nullptr);
  game.RunFor(0.06);
  EXPECT_EQ(engine::GameObject::Find("Bomb"), nullptr) << "gone 0.1 s after going off";
  EXPECT_EQ(Count("Boom"), 1) << "the effect stays for 2 s";
  game.RunFor(2.0);
  EXPECT_EQ(Count("Boom"), 0);
}

TEST_F(Hazards, ABombPushesTheBodyThatSetItOffAwayFromItself) {
  // The bomb has no effect template here and must still go off and push. Its radius of 0.5 and the
  // ball's 0.2 meet when the ball is at z -0.7, about 0.03 s after the start.
  Open(
      R"({"name": "Bomb", "components": [{"type": "SphereCollider", "radius": 0.5, "isTrigger": true},
         {"type": "Bomb", "collideWith": [16, 9], "explosionForce": 20}]}, )" +
      Ball("Player", kPlayer, -1.0f));
  game.RunFor(0.2);
  // The speed should come out near 10 - 20 = -10, so the limit of -5 leaves room for the solver
  // but still demands a full turn back.
  EXPECT_LT(Velocity("Player").z, -5.0f) << "10 forward, then 20 back along the bomb's line";
  EXPECT_EQ(Played("clip:sounds/explosion.wav"), 1);
}

struct ArmedCase {
  const char* what;
  // This is the text of a JSON list, pasted into the scene as it stands.
  const char* collideWith;
  const char* enterer;  // what flies into the bomb first
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// ArmedCase. Without it the cases would be printed as raw bytes.
void PrintTo(const ArmedCase& c, std::ostream* os) { *os << c.what; }

// Hazards already brings in ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ArmedBomb : public Hazards, public ::testing::WithParamInterface<ArmedCase> {};

TEST_P(ArmedBomb, StaysArmedUntilABodyOfItsOwnOnAListedLayerEnters) {
  const ArmedCase& c = GetParam();
  // The first object starts at z -1 and reaches the bomb after about 0.03 s. Late starts at z -3
  // and arrives after about 0.23 s, so the check at 0.2 s sees the first one's effect alone and
  // the check at 0.5 s sees both.
  Open(std::string(R"({"name": "Bomb", "components": [
         {"type": "SphereCollider", "radius": 0.5, "isTrigger": true},
         {"type": "Bomb", "explosionForce": 20, "collideWith": )") +
       c.collideWith + "}]}, " + c.enterer + ", " + Ball("Late", kPlayer, -3.0f, 0.0f, 0.2f));
  game.RunFor(0.2);
  EXPECT_EQ(Played("clip:sounds/explosion.wav"), 0);
  EXPECT_NE(engine::GameObject::Find("Bomb"), nullptr);
  game.RunFor(0.3);
  // Only a list that is exactly "[9]" is expected to let Late set the bomb off. In that case the
  // explosion proves that the first object left the bomb armed. A new case with a list such as
  // "[9, 16]" would need this test changed.
  const bool lateSetsItOff = std::string(c.collideWith) == "[9]";
  EXPECT_EQ(Played("clip:sounds/explosion.wav"), lateSetsItOff ? 1 : 0);
}

// The cases keep plain pointers, so the text must outlive them. A pointer into the string returned
// by Ball would dangle before the tests ran.
const char* const kPlayerBall = R"({"name": "Player", "layer": 9, "position": [0, 0, -1],
    "components": [{"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]},
                   {"type": "SphereCollider", "radius": 0.2}]})";

// In the last case the layer is on the list, so the one thing that keeps the bomb quiet is that
// the Rigidbody sits on the parent and not on the object that enters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArmedBomb,
    ::testing::Values(ArmedCase{"an empty list", "[]", kPlayerBall},
                      ArmedCase{"another layer", "[16]", kPlayerBall},
                      ArmedCase{"a collider whose body is on its parent", "[9]",
                                R"({"name": "Carrier", "position": [0, 0, -1], "components": [
                       {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]}],
                     "children": [{"name": "Player", "layer": 9, "components": [
                       {"type": "SphereCollider", "radius": 0.2}]}]})"}),
    ::engine::test::PrintedName());

struct PanelCase {
  const char* what;
  int layer;
  bool breaks;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.what; }

class GlassPanelBreaking : public Hazards, public ::testing::WithParamInterface<PanelCase> {};

// The panel starts with the whole model shown and the shards inactive, and breaking swaps the two.
// The object is closed here, so tests add further objects after a comma.
const char* kPanel = R"({"name": "Panel", "components": [
    {"type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true},
    {"type": "GlassPanel", "playerLayer": 9, "opponentLayer": 16, "wholeObjectGFX": "#whole",
     "parts": ["#shard0/Rigidbody", "#shard1/Rigidbody", "#shard2/Rigidbody"]}],
   "children": [
    {"id": "whole", "name": "Whole"},
    {"id": "shard0", "name": "Shard0", "active": false, "position": [-0.5, 0.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.05]}]},
    {"id": "shard1", "name": "Shard1", "active": false, "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.05]}]},
    {"id": "shard2", "name": "Shard2", "active": false, "position": [0.5, 0.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.05]}]}]})";

TEST_P(GlassPanelBreaking, BreaksOnceForThePlayerOrABotAndItsShardsFlyForwardThenStill) {
  const PanelCase& c = GetParam();
  // Both balls fly at y -0.7: low enough to pass under the shards, whose lower edge is at 0.35,
  // yet inside the panel, which reaches down to -1. The first touches the panel after about 0.07
  // s, the second after about 0.57 s.
  Open(std::string(kPanel) + ", " + Ball("Breaker", c.layer, -1.0f, 0.0f, -0.7f) + ", " +
       Ball("Second", c.layer, -6.0f, 0.0f, -0.7f));
  game.RunFor(0.2);
  engine::GameObject* whole = game.Find("Whole");
  EXPECT_EQ(whole->activeSelf(), !c.breaks) << c.what;
  // For a layer that does not break the panel, the rest of the test has nothing to look at, so the
  // case ends here with one shard standing for the three.
  if (!c.breaks) {
    EXPECT_FALSE(game.Find("Shard1")->activeSelf()) << c.what;
    return;
  }
  for (const char* shard : {"Shard0", "Shard1", "Shard2"}) {
    ASSERT_TRUE(game.Find(shard)->activeSelf()) << shard;
    EXPECT_GT(Velocity(shard).z, 1.0f) << shard << " flies forward";
    EXPECT_GT(Velocity(shard).y, 0.5f) << shard << " and up";
  }
  EXPECT_GT(Velocity("Breaker").z, 9.0f) << "the breaker itself is not pushed";
  whole->SetActive(true);  // would be hidden again if the panel broke twice
  // This runs to 0.8 s in total, past the second ball's contact at about 0.57 s, so a second break
  // would have hidden the model by now.
  game.RunFor(0.6);
  EXPECT_TRUE(whole->activeSelf()) << "the second ball passed an already broken panel";
  // The total is now 2.1 s, and the panel broke at about 0.07 s, so the 2 s of the shards' bodies
  // have just run out. A shorter wait here would find the bodies still there.
  game.RunFor(1.3);
  // The place is noted after the body is gone and compared half a second later: a shard that still
  // moved or fell would not match.
  const Vec3 lying = game.Find("Shard1")->node().position();
  EXPECT_EQ(game.FindComponent<engine::Rigidbody>("Shard1"), nullptr) << "the body is gone 2 s on";
  EXPECT_TRUE(engine::Physics::OverlapSphere(lying, 0.1f).empty())
      << "and the shard blocks nothing, even where it stopped in the air";
  game.RunFor(0.5);
  EXPECT_EQ(game.Find("Shard1")->node().position(), lying) << "and the shard stays where it was";
  EXPECT_TRUE(game.Find("Shard1")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layers, GlassPanelBreaking,
                         ::testing::Values(PanelCase{"the player", kPlayer, true},
                                           PanelCase{"a bot", kBot, true},
                                           PanelCase{"anything else", 0, false}),
                         ::engine::test::PrintedName());

TEST_F(Hazards, AGemPaysTheFirstPlayerContactOnceAndIgnoresBots) {
  // The bot is through the gem by about 0.08 s, Player touches it at about 0.17 s and Player2 at
  // about 0.37 s. The checks at 0.12, 0.32 and 0.62 s fall after one of these contacts and before
  // the next, if there is one.
  Open(std::string(R"({"name": "Gem", )") + kTrigger + R"(, {"type": "Gem"}]}, )" +
       Ball("Bot", kBot, -0.5f) + ", " + Ball("Player", kPlayer, -2.0f) + ", " +
       Ball("Player2", kPlayer, -4.0f, 0.3f));
  // The payments are measured against this balance, so the test does not depend on what the player
  // starts with.
  const int before = MoneyManager::instance->Money();
  game.RunFor(0.12);
  EXPECT_EQ(MoneyManager::instance->Money(), before) << "a bot passed through";
  EXPECT_EQ(Played("clip:sounds/collect_gem.wav"), 0);
  game.RunFor(0.2);
  EXPECT_EQ(MoneyManager::instance->Money(), before + 1);
  EXPECT_EQ(Played("clip:sounds/collect_gem.wav"), 1);
  EXPECT_EQ(Count("PopUp"), 1);
  // The size is asserted because the next line reads the first request.
  ASSERT_EQ(engine::Haptics::Requests().size(), 1u);
  EXPECT_EQ(engine::Haptics::Requests()[0].pattern, engine::HapticPattern::RigidImpact);
  game.RunFor(0.3);
  EXPECT_EQ(MoneyManager::instance->Money(), before + 1) << "paid once";
  EXPECT_EQ(Played("clip:sounds/collect_gem.wav"), 1);
  EXPECT_NE(engine::GameObject::Find("Gem"), nullptr) << "the gem does not hide itself";
  engine::Report report;
  game.FindComponent<Gem>("Gem")->WriteReport(report);
  EXPECT_EQ(std::get<long long>(report.sections().at("game").at("gemsTaken")), 1);
}

TEST_F(Hazards, ADoorTriggerFiresForTheFirstObjectOnItsLayerOnly) {
  // Player passes the trigger by about 0.08 s, Bot enters at about 0.17 s and Bot2 at about 0.47
  // s. The clip lasts 5 s, so it is still playing at the last check.
  Open(std::string(R"({"name": "Door", )") + kTrigger +
       R"(, {"type": "TriggerAnimatorOnCollision", "collisionLayer": 16,
              "doorAnimator": "#door/Animator", "triggerName": "Open"}]},
       {"id": "door", "name": "DoorModel", "components": [{"type": "Animator",
         "clips": [{"name": "Opening", "trigger": "Open", "length": 5}]}]}, )" +
       Ball("Player", kPlayer, -0.5f) + ", " + Ball("Bot", kBot, -2.0f) + ", " +
       Ball("Bot2", kBot, -5.0f, 0.3f));
  auto* door = game.FindComponent<engine::Animator>("DoorModel");
  game.RunFor(0.12);
  EXPECT_EQ(door->currentClip(), nullptr) << "the player is not on the door's layer";
  game.RunFor(0.2);
  ASSERT_NE(door->currentClip(), nullptr);
  game.RunFor(0.4);
  // At 0.72 s a clip started by the first bot has run for about 0.55 s. Had Bot2 started it again,
  // it would stand near 0.25 s.
  EXPECT_GT(door->clipTime(), 0.5f) << "the second bot did not start it again";
}

TEST(Ceiling, SitsAboveTheFinishLineAtXZero) {
  // The expected height is the finish line's plus the vertical space, and the depth is half the
  // finish line's: y 3 and z 100 give 23 and 50, so the space is 20 when the scene does not set
  // it. With verticalSpace 5, y 0 and z 40 give 5 and 20. Without a finish line the ceiling stays
  // where the scene put it.
  struct Case {
    const char* finish;  // position of the finish line, or "" for none
    const char* ceiling;
    Vec3 expected;
  } cases[] = {
      {"[7, 3, 100]", R"({"type": "Ceiling"})", Vec3(0, 23, 50)},
      {"[-4, 0, 40]", R"({"type": "Ceiling", "verticalSpace": 5})", Vec3(0, 5, 20)},
      {"", R"({"type": "Ceiling"})", Vec3(1, 2, 3)},
  };
  for (const Case& c : cases) {
    GameWorld world;
    std::string scene = std::string(R"({"objects": [{"name": "Ceiling", "position": [1, 2, 3],
        "components": [)") +
                        c.ceiling + "]}";
    if (*c.finish)
      scene +=
          std::string(R"(, {"name": "Finish", "tag": "FinishLine", "position": )") + c.finish + "}";
    world.Load(scene + "]}");
    world.Frames(1);
    EXPECT_EQ(world.Find("Ceiling")->node().position(), c.expected) << c.finish;
  }
}

TEST_F(Hazards, TheRobotHandJointLogsWhatEntersAndConnectsOnlyToTheSpine) {
  // Arm enters first, at about 0.02 s, and Spine at about 0.17 s. Arm has no tag, so it must be
  // logged without a connection.
  Open(std::string(R"({"name": "Hand", )") + kTrigger + R"(, {"type": "RobotHandJoint"}]}, )" +
       Ball("Arm", kPlayer, -0.5f) + R"(, {"name": "Spine", "tag": "Spine", "position": [0, 0, -2],
         "components": [{"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 10]},
                        {"type": "SphereCollider", "radius": 0.2}]})");
  engine::Debug::ClearCaptured();
  game.RunFor(0.4);
  // The whole log is compared, order included, so one extra line from anything in the scene during
  // these 0.4 s fails the test.
  EXPECT_EQ(engine::Debug::Captured(),
            (std::vector<std::string>{"Trigger Enter Arm", "Trigger Enter Spine", "Connected"}));
}

// A hazard on a layer no object of the project can be on would never end a run.
TEST(Hazard, ALayerOutsideTheLayerTableIsRefusedAtLoad) {
  const auto scene = [](const std::string& layer) {
    return R"({"objects": [{"name": "Saw", "components": [{"type": "Hazard", "playerLayer": )" +
           layer + "}]}]}";
  };
  GameWorld game;
  std::string error;
  // The project must be loaded first, because the layer is checked against its table.
  ASSERT_TRUE(engine::Project::Load(engine::test::SourcePath("assets"), error)) << error;
  EXPECT_EQ(game.world().LoadError(scene("9")), "") << "the player's bones";
  // Layer 5 is a possible number that the project does not define, so it gets the message about
  // the table. The values 32 and -1 below are refused with a different one.
  EXPECT_EQ(game.world().LoadError(scene("5")),
            "test-scene: Saw: Hazard.playerLayer: is not a layer of the project's layer table: "
            "the hazard could never meet the player");
  // Only the start of the message is matched here, which leaves the rest of its wording free to
  // change.
  for (const char* outside : {"32", "-1"})
    EXPECT_NE(game.world().LoadError(scene(outside)).find("Hazard.playerLayer: the value"),
              std::string::npos)
        << outside;
}

}  // namespace
}  // namespace game::test
