// Armor on the player's real ragdoll: the destructor's layer, cooldown and piece tests, the piece
// flying off with a body of its own, the damage system's records only while racing, the delayed
// game over after the last piece, and the showcase on a win.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/debug.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/services/camera_shaker.h"
#include "engine/services/haptics.h"
#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/obstacles/armor_part.h"
#include "game/obstacles/damage_system.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Audio;
using engine::HapticPattern;
using engine::Haptics;
using State = GameManager::GameState;
using Json = nlohmann::json;

// The bones that wear armor (ids of the ragdoll template), each piece keyed by its bone's id.
const std::vector<std::string> kArmored = {"head", "upperArmL", "upperLegR"};

// The ragdoll template as it is, tagged Player, with a piece of armor on each bone named: an
// ArmorPart keyed by the bone's id and its model "Armor.<id>" under the bone.
Json ArmoredRagdoll() {
  // The real template is read from the assets, so renaming a bone id there leaves that bone
  // without armor and breaks the tests that touch it.
  std::ifstream in(engine::test::SourcePath("assets/templates/ragdoll.json"));
  Json ragdoll = Json::parse(in)["object"];
  ragdoll["tag"] = "Player";
  // The lambda calls itself through the reference it captures, which is why it is a std::function
  // and not auto.
  std::function<void(Json&)> dress = [&](Json& o) {
    // The test for "id" must come first: operator[] on a non-const Json adds a missing key as
    // null, and get<std::string>() on null throws.
    if (o.contains("id") &&
        std::find(kArmored.begin(), kArmored.end(), o["id"].get<std::string>()) != kArmored.end()) {
      const std::string id = o["id"];
      o["components"].push_back({{"type", "ArmorPart"},
                                 {"key", id},
                                 {"gfx", "#armor-" + id},
                                 {"destructionEffect", "tpl:test/effect"}});
      // The model is added before the walk goes down into the children, so dress visits it too.
      // Its id, such as "armor-head", is not in kArmored, so it gets no piece of its own.
      o["children"].push_back({{"id", "armor-" + id}, {"name", "Armor." + id}, {"layer", 9}});
    }
    if (o.contains("children"))
      for (Json& child : o["children"]) dress(child);
  };
  dress(ragdoll);
  return ragdoll;
}

// The race's managers, a camera with a shaker, the ragdoll standing on a floor, a destructor
// (a small kinematic trigger, parked out of the way) and the interface of the damage display.
Json ArmorScene(float cooldown, bool trigger) {
  // Records follow the order of kArmored, so "head" is the first record. The test with an unknown
  // key relies on that.
  Json records = Json::array();
  for (const std::string& key : kArmored)
    records.push_back({{"key", key},
                       {"armorPart", "#" + key + "/ArmorPart"},
                       {"armorPartUI", "#icon-" + key + "/Image"}});
  Json icons = Json::array();
  // The extra braces around the component make a list that holds one object. Without them
  // "components" would be the object itself.
  for (const std::string& key : kArmored)
    icons.push_back({{"id", "icon-" + key},
                     {"name", "Icon." + key},
                     {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 1}}}}}});
  Json showcaseModels = Json::array();
  for (const std::string& key : kArmored)
    showcaseModels.push_back({{"id", "show-" + key}, {"name", "Show." + key}});
  // The indicator and the dummy share this animator, whose single clip starts on the trigger
  // "Damaged". Damaged() looks for that clip by name.
  const Json damaged = {{"type", "Animator"},
                        {"clips", {{{"name", "Damaged"}, {"trigger", "Damaged"}, {"length", 1}}}}};
  Json scene = Json::parse(R"({"objects": [
    {"name": "Managers", "components": [
      {"type": "GameManager"}, {"type": "GameplayLoop"}, {"type": "VibrationController"},
      {"type": "SFXController", "sfxPlayerTemplate": "tpl:test/sfx-player",
       "hit": "clip:sounds/hit.wav", "hitVolume": 1}]},
    {"name": "Camera", "components": [{"type": "CameraShaker"}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Destructor", "position": [0, 10, 30], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.05, "isTrigger": true},
      {"type": "ArmorDestructor"}]}
  ]})");
  // These three lines reach into the parsed scene by position: object 3 is the destructor, with
  // its collider at 1 and ArmorDestructor at 2, and object 0 holds the managers. Anything inserted
  // before them in the text above shifts the indices.
  scene["objects"][3]["components"][2]["cooldown"] = cooldown;
  scene["objects"][3]["components"][1]["isTrigger"] = trigger;
  // The records and references name ids of objects that are appended further down, so those ids
  // must stay in step with the ones written here.
  scene["objects"][0]["components"].push_back(
      {{"type", "DamageSystem"},
       {"UIDamagedColor", {1, 0, 0, 1}},
       {"armorParts", records},
       {"damageIndicatorAnimator", "#indicator/Animator"},
       {"dummyAnimator", "#dummy/Animator"},
       {"playerArmorShowcase", "#showcase/PlayerArmorShowcase"}});
  Json showcaseKeys = kArmored;
  showcaseKeys.push_back("cape");  // a model with no record keeps what the scene gave it
  // The keys and the references are parallel lists, matched by index: "head" goes with #show-head
  // and "cape", the fourth, with #show-cape. Add to both in the same order.
  Json showcaseRefs = Json::array();
  for (const std::string& key : kArmored) showcaseRefs.push_back("#show-" + key);
  showcaseRefs.push_back("#show-cape");
  // The cape's model starts inactive, so a showcase that switched on whatever has no record would
  // be noticed.
  showcaseModels.push_back({{"id", "show-cape"}, {"name", "Show.cape"}, {"active", false}});
  scene["objects"].push_back({{"id", "showcase"},
                              {"name", "Showcase"},
                              {"components",
                               {{{"type", "PlayerArmorShowcase"},
                                 {"armorKeys", showcaseKeys},
                                 {"armorParts", showcaseRefs}}}},
                              {"children", showcaseModels}});
  scene["objects"].push_back(
      {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", icons}});
  scene["objects"].push_back(
      {{"id", "indicator"}, {"name", "Indicator"}, {"components", {damaged}}});
  scene["objects"].push_back({{"id", "dummy"}, {"name", "Dummy"}, {"components", {damaged}}});
  scene["objects"].push_back(ArmoredRagdoll());
  return scene;
}

class Armor : public ::testing::Test {
 protected:
  // The templates are stored before the load because the scene names them by "tpl:" reference.
  // With the default cooldown of 0 a contact is not held back by an earlier one, so tests that are
  // not about the cooldown can touch several bones in a row.
  void Open(float cooldown = 0.0f, bool trigger = true) {
    game.PutTemplate(
        "test/sfx-player",
        R"({"object": {"name": "SfxPlayer", "components": [{"type": "AudioSource"}]}})");
    game.PutTemplate("test/effect", R"({"object": {"name": "Effect"}})");
    game.Load(ArmorScene(cooldown, trigger).dump());
    game.Frames(1);
    destructor = game.Find("Destructor");
    ASSERT_NE(DamageSystem::instance, nullptr);
  }
  void StartRace() { GameManager::instance->StartGame(); }

  // Puts the destructor a little to the +x side of the bone, so that they touch in the next
  // physics step and the jolt (towards the destructor) points along +x.
  void Touch(const std::string& bone) {
    // Clearing the records here makes HitSounds and Vibrations count what this touch caused and
    // nothing from earlier ones.
    Audio::ClearPlayed();
    Haptics::ClearRequests();
    const engine::Vec3 at = game.Find(bone)->node().position();
    // The destructor's radius is 0.05, so at an offset of 0.04 its sphere still reaches 0.01 past
    // the bone's origin. An offset above 0.05 would leave the overlap to the size of the bone's
    // collider.
    destructor->node().SetPosition(at + engine::Vec3(0.04f, 0.0f, 0.0f));
    // The speed is taken before the step, since the ragdoll may already be moving. The tests judge
    // the jolt by the difference.
    boneVelocityBefore = BoneOf(bone)->velocity();
    game.Frames(1);
  }
  // Parks the destructor away from everything again.
  void Leave() {
    // The frame run here lets the contact end, so the next Touch counts as a new one.
    destructor->node().SetPosition(engine::Vec3(0.0f, 10.0f, 30.0f));
    game.Frames(1);
  }
  engine::Rigidbody* BoneOf(const std::string& bone) {
    return game.Find(bone)->GetComponent<engine::Rigidbody>();
  }
  int HitSounds() const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise, so other sounds are left out.
    for (const engine::PlayRecord& r : Audio::Played()) n += r.clip == "clip:sounds/hit.wav";
    return n;
  }
  int Vibrations() const {
    int n = 0;
    for (const engine::HapticRequest& r : Haptics::Requests())
      n += r.pattern == HapticPattern::MediumImpact;
    return n;
  }
  bool Damaged(const std::string& animator) {
    // The clip is null while nothing has played, and that counts as not damaged.
    const engine::AnimationClip* clip =
        game.FindComponent<engine::Animator>(animator)->currentClip();
    return clip && clip->name == "Damaged";
  }
  engine::Color IconColour(const std::string& key) {
    return game.FindComponent<engine::Image>("Icon." + key)->color();
  }
  ArmorPart* Piece(const std::string& bone) { return game.FindComponent<ArmorPart>(bone); }

  // The frame length equals the fixed physics step, so one frame stands for one physics step, and
  // Touch relies on that.
  GameWorld game{engine::Time::kFixedDeltaTime};
  engine::GameObject* destructor = nullptr;
  engine::Vec3 boneVelocityBefore{0.0f};
};

TEST_F(Armor, TheFirstContactAfterLoadKnocksThePieceOffAndEverythingReacts) {
  Open(5.0f);  // a long cooldown: the first contact passes all the same
  StartRace();
  Touch("Head");
  ArmorPart* piece = Piece("Head");
  EXPECT_TRUE(piece->IsDestroyed());
  engine::GameObject* model = game.Find("Armor.head");
  EXPECT_EQ(model->node().parent(), nullptr) << "the model no longer follows the bone";
  auto* body = model->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr) << "the model flies with a body of its own";
  // One more frame runs before the speeds are read, so that the physics step has acted on the new
  // body and on the bone.
  game.Frames(1);
  EXPECT_GT(body->velocity().y, 5.0f) << "flung upwards";
  EXPECT_LE(std::abs(body->velocity().x), 1.6f);
  EXPECT_GT(BoneOf("Head")->velocity().x - boneVelocityBefore.x, 1.0f)
      << "the bone is jolted towards the destructor";
  EXPECT_EQ(engine::CameraShaker::instance->ActiveShakes(), 1);
  EXPECT_EQ(HitSounds(), 1);
  // One of the three pieces is gone, which leaves 2. The white icon of upperArmL below shows that
  // the loss went to the matching record alone.
  EXPECT_EQ(DamageSystem::instance->PartsLeft(), 2);
  EXPECT_EQ(IconColour("head"), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(IconColour("upperArmL"), engine::Color(1, 1, 1, 1));
  EXPECT_TRUE(Damaged("Indicator"));
  EXPECT_TRUE(Damaged("Dummy"));
  EXPECT_EQ(Vibrations(), 1);
  ASSERT_NE(engine::GameObject::Find("Effect"), nullptr) << "the effect where the piece came off";
  game.RunFor(1.05);
  EXPECT_EQ(engine::GameObject::Find("Effect"), nullptr) << "removed 1 s later";
}

TEST_F(Armor, ASolidDestructorKnocksThePieceOffTheBoneItTouches) {
  // With isTrigger false the contact arrives as a solid collision, and the result must be the same
  // as for a trigger. The head staying whole shows that the piece is chosen by the bone touched.
  Open(0.0f, false);
  StartRace();
  Touch("UpperArm.L");
  EXPECT_TRUE(Piece("UpperArm.L")->IsDestroyed());
  EXPECT_FALSE(Piece("Head")->IsDestroyed());
  EXPECT_EQ(DamageSystem::instance->PartsLeft(), 2);
}

TEST_F(Armor, WithinTheCooldownASecondContactDoesNothingAtAll) {
  Open(1.0f);
  StartRace();
  Touch("Head");
  Leave();
  // Only a few frames have passed since the head was hit, far less than the 1 s cooldown. Touch
  // has cleared the sounds, so the 0 below does not include the first hit.
  Touch("UpperArm.L");
  EXPECT_FALSE(Piece("UpperArm.L")->IsDestroyed());
  EXPECT_EQ(HitSounds(), 0) << "not even the sound";
  Leave();
  game.RunFor(1.0);
  Touch("UpperArm.L");
  EXPECT_TRUE(Piece("UpperArm.L")->IsDestroyed()) << "ready again after the cooldown";
}

TEST_F(Armor, APieceAlreadyGoneOnlySoundsAndKeepsTheDestructorReady) {
  Open(1.0f);
  StartRace();
  Touch("Head");
  Leave();
  game.RunFor(1.0);
  // The count is taken here and compared afterwards, because the shake from the first touch may or
  // may not still be running.
  const int shakes = engine::CameraShaker::instance->ActiveShakes();
  Touch("Head");
  EXPECT_EQ(HitSounds(), 1);
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_EQ(engine::CameraShaker::instance->ActiveShakes(), shakes) << "no new shake";
  EXPECT_LT(std::abs(BoneOf("Head")->velocity().x - boneVelocityBefore.x), 1.0f) << "no jolt";
  Leave();
  // The second touch of the head was only a few frames ago. Had it restarted the 1 s cooldown, the
  // arm would be ignored just as in the test before this one.
  Touch("UpperArm.L");
  EXPECT_TRUE(Piece("UpperArm.L")->IsDestroyed()) << "the cooldown was not restarted";
}

TEST_F(Armor, ABoneWithoutArmorOrAnObjectOffThePlayerLayerIsIgnored) {
  Open();
  StartRace();
  Touch("Spine");
  EXPECT_EQ(HitSounds(), 0) << "a bone without a piece: nothing, not even the sound";
  Leave();
  // The head keeps its piece and the cooldown is 0, so the changed layer is the only thing left
  // that can stop the contact.
  game.Find("Head")->SetLayer(16);
  Touch("Head");
  EXPECT_FALSE(Piece("Head")->IsDestroyed());
  EXPECT_EQ(HitSounds(), 0);
}

TEST_F(Armor, APieceLostBeforeTheRaceFallsOffButIsNotRecordedAndTheShowcaseStillWearsIt) {
  Open();
  // StartRace has not been called yet, so the piece comes off while the damage system must leave
  // its records, icon, animators and vibration alone.
  Touch("Head");
  EXPECT_TRUE(Piece("Head")->IsDestroyed());
  EXPECT_NE(game.Find("Armor.head")->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(DamageSystem::instance->PartsLeft(), 3);
  EXPECT_EQ(IconColour("head"), engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(Damaged("Indicator"));
  EXPECT_FALSE(Damaged("Dummy"));
  EXPECT_EQ(Vibrations(), 0);
  Leave();

  StartRace();
  Touch("UpperLeg.R");
  Leave();
  EXPECT_EQ(engine::GameObject::Find("Showcase"), nullptr) << "hidden during the race";
  GameManager::instance->Win();
  // The head's piece is destroyed, yet its showcase model is shown. The showcase therefore goes by
  // the damage records and not by the state of the pieces on the ragdoll.
  EXPECT_NE(engine::GameObject::Find("Show.head"), nullptr) << "lost before the race: worn";
  EXPECT_NE(engine::GameObject::Find("Show.upperArmL"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Show.upperLegR"), nullptr) << "lost in the race: gone";
  EXPECT_EQ(engine::GameObject::Find("Show.cape"), nullptr) << "no record: as the scene had it";
}

TEST_F(Armor, TheLastPieceStillReactsAndTheRunEndsHalfASecondOfRealTimeLater) {
  Open();
  StartRace();
  // Two of the three pieces go first, so the touch on UpperLeg.R below takes the last one.
  for (const char* bone : {"Head", "UpperArm.L"}) {
    Touch(bone);
    Leave();
  }
  Touch("UpperLeg.R");
  EXPECT_EQ(DamageSystem::instance->PartsLeft(), 0);
  EXPECT_TRUE(Damaged("Indicator"));
  EXPECT_EQ(Vibrations(), 1);
  // At scale 0 game time stands still, so a wait counted in game time would never end. In real
  // time 0.4 s is short of the half second, and 0.4 + 0.15 = 0.55 s is past it.
  engine::Time::SetTimeScale(0.0f);  // the wait runs on real time
  game.RunFor(0.4);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), State::Play);
  game.RunFor(0.15);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), State::GameOver);
  EXPECT_EQ(GameManager::instance->GameOverReason(), "All armor lost");
}

TEST_F(Armor, AKeyWithNoRecordCountsAgainstTheFirstRecordAndIsLogged) {
  Open();
  StartRace();
  engine::Debug::ClearCaptured();
  // The key goes straight to the damage system, without a contact, since no bone in the scene
  // carries a piece named "boot".
  DamageSystem::instance->DestroyPart("boot");
  EXPECT_EQ(IconColour("head"), engine::Color(1, 0, 0, 1)) << "the first record took the loss";
  EXPECT_EQ(DamageSystem::instance->PartsLeft(), 2);
  EXPECT_EQ(engine::Debug::CountCaptured(
                "game: DamageSystem: no armor record has the key \"boot\"; the first record "
                "takes the loss"),
            1);
}

TEST_F(Armor, TheRunReportCountsThePiecesLeft) {
  Open();
  StartRace();
  Touch("Head");
  engine::Report report;
  DamageSystem::instance->WriteReport(report);
  // The report holds variant values, and std::get throws if the entry was stored as another type,
  // so this checks the type as well as the 3 - 1 = 2 pieces.
  EXPECT_EQ(std::get<long long>(report.sections().at("game").at("armorPartsLeft")), 2);
}

}  // namespace
}  // namespace game::test
