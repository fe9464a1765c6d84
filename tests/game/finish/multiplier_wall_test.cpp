// The multiplier wall: the hip shot from the cannon breaks the first section it enters, whose
// multiplier becomes the win's reward one second of real time later.
#include "game/finish/multiplier_wall.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/text_label.h"
#include "game/camera/camera_controller.h"
#include "game/economy/money_manager.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/multiplier_wall_section.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::Vec3;

// A section on `layer` at (x, 0, z): its model, its label and two fragments; its splash searches
// layer 12.
std::string Section(const std::string& name, float x, float z, int multiplier,
                    const std::string& extra = "", const std::string& extraCollider = "",
                    int layer = 12) {
  // std::to_string writes a float with six decimals, so x = -3.5 and z = 6 give "-3.500000, 0,
  // 6.000000", which JSON reads as plain numbers.
  const std::string pos = std::to_string(x) + ", 0, " + std::to_string(z);
  // The text ends in a comma, so another object must follow each section in the children list; the
  // empty "End" in WallScene does that for the last one. Ids come from the name, so a name may
  // occur once per scene: "Ten" yields TenModel, TenLabel, TenPiece1 and TenPiece2, the targets of
  // the "#" references. `extra` must begin with its own comma and `extraCollider` must end with
  // one, because of where they are pasted in.
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "layer": )" +
         std::to_string(layer) + R"(, "position": [)" + pos +
         R"(], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1.5, 3, 0.5]},)" +
         extraCollider + R"(
      {"type": "MultiplierWallSection", "multiplier": )" +
         std::to_string(multiplier) +
         R"(, "multiplierWall": "#wall/MultiplierWall", "multiplierDisplay": "#)" + name +
         R"(Label/TextLabel", "mat": "mat:test/red", "wholeGFX": "#)" + name + R"(Model",
       "parts": ["#)" +
         name + R"(Piece1/Rigidbody", "#)" + name + R"(Piece2/Rigidbody"],
       "hitForce": 8, "hitRadius": 4, "partsLayer": [12])" +
         extra + R"(}], "children": [
      {"id": ")" +
         name + R"(Model", "name": ")" + name +
         R"(Model", "components": [{"type": "MeshRenderer"}]},
      {"id": ")" +
         name + R"(Label", "name": ")" + name + R"(Label", "components": [{"type": "TextLabel"}]},
      {"id": ")" +
         name + R"(Piece1", "name": ")" + name + R"(Piece1", "active": false, "position": [0, 1, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "MeshRenderer"}]},
      {"id": ")" +
         name + R"(Piece2", "name": ")" + name +
         R"(Piece2", "active": false, "position": [0, -1, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "MeshRenderer"}]}]},)";
}

// The cannon at the origin aiming along +z at an arrow that stands still; two sections one
// behind the other in the line of fire, and two neighbours beside the first.
std::string WallScene(const std::string& firstSectionExtra = "") {
  // Measured from the centre of Ten, the box of Left begins 1.25 units away (2 - 0.75), that of
  // Elsewhere 2.75 and that of Twenty 4.75 (11 - 0.25 - 6). With a hitRadius of 4, distance rules
  // out Twenty, while Elsewhere is within reach and is ruled out by its layer 13. The hip waits at
  // z = -20 and the leg at z = -30, behind the cannon, so neither touches a section before the
  // shot.
  return R"({"objects": [
  {"name": "Managers", "components": [{"type": "GameManager"}, {"type": "MoneyManager"}]},
  {"name": "Camera", "components": [{"type": "CameraController", "offsets": [{"yOffset": 1}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "layer": 9, "components": [
    {"type": "Jetpack", "bones": ["#hip/Rigidbody", "#leg/Rigidbody"], "midSpine": "#hip/Rigidbody"}], "children": [
    {"id": "hip", "name": "Hip", "tag": "Hip", "layer": 9, "position": [0, 0, -20], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]},
    {"id": "leg", "name": "Leg", "layer": 9, "position": [0, 0, -30], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]}]},
  {"name": "BotHip", "tag": "Hip", "layer": 16, "position": [0, 0, -40], "components": [
    {"type": "SphereCollider", "radius": 0.3}]},
  {"id": "barrel", "name": "Barrel"},
  {"name": "Arrow", "tag": "AimArrow", "position": [0, 0, 30], "components": [
    {"type": "AimArrow", "cannon": "#barrel", "shootForce": 10}]},
  {"id": "wall", "name": "Wall", "components": [{"type": "MultiplierWall"}], "children": [
    )" + Section("Ten", 0, 6, 10, firstSectionExtra) +
         Section("Twenty", 0, 11, 20) + Section("Left", -2, 6, 3) +
         Section("Right", 2, 6, 4, "",
                 R"({"type": "SphereCollider", "isTrigger": true, "radius": 0.5},)") +
         Section("Elsewhere", -3.5f, 6, 5, "", "", 13) + R"(
    {"name": "End"}]}
]})";
}

class MultiplierWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sections refer to "mat:test/red" by name, so the material has to be stored before a
    // scene is loaded.
    engine::Assets::Put("mat:test/red",
                        std::make_unique<engine::Material>(engine::Color(1, 0, 0, 1)));
  }
  // `firstSectionExtra` is JSON that ends up inside the MultiplierWallSection of Ten only, such as
  // the splashDamage switch.
  void Open(const std::string& firstSectionExtra = "") {
    game.Load(WallScene(firstSectionExtra));
    game.Frames(1);
  }
  // Aiming has to begin before the tap, since the tap fires the shot. The hip is still on its way
  // when this returns, so a test has to run more frames before it can expect a hit.
  void Shoot() {
    game.FindComponent<AimArrow>("Arrow")->StartAiming();
    game.Tap(engine::Vec2(100, 100));
    game.Frames(1);
  }
  // Runs frames until a section is hit; false after `seconds` of real time without one.
  bool RunUntilHit(double seconds) {
    // The limit is taken on the real-time clock, so a slowed game does not stretch it.
    const double end = engine::Time::realtimeSinceStartup() + seconds;
    // The hit is checked before each frame, so this returns right after the frame that brought it,
    // and the waits in the tests count from that moment. A shot that misses ends in false instead
    // of an endless loop.
    while (!MultiplierWall::instance->IsHit())
      if (engine::Time::realtimeSinceStartup() > end)
        return false;
      else
        game.Frames(1);
    return true;
  }
  // Both halves are needed: the model must be switched off and the first fragment, inactive in the
  // scene, switched on.
  bool Broken(const std::string& section) {
    return !game.Find(section + "Model")->activeSelf() &&
           game.Find(section + "Piece1")->activeSelf();
  }
  engine::Rigidbody& Piece(const std::string& name) {
    return *game.FindComponent<engine::Rigidbody>(name);
  }
  GameManager::GameState State() { return GameManager::instance->CurrentGameState(); }

  GameWorld game;
};

TEST_F(MultiplierWallTest, SectionsShowTheirMultiplierAndWearTheirMaterial) {
  Open();
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("TenLabel")->text(), "$10");
  engine::Material* red = game.FindComponent<engine::MeshRenderer>("TenModel")->material();
  // The test stops here on a null material; otherwise a model and a fragment that both have none
  // would compare as equal below.
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(game.FindComponent<engine::MeshRenderer>("TenPiece2")->material(), red);
}

// The fourth level (index 3) grows every value by 1 + 0.5 x 3: the ten shows and pays 25.
TEST_F(MultiplierWallTest, TheValuesGrowWithTheLevelOnTheLabelTheModelAndThePayment) {
  std::string scene = WallScene();
  const std::string managers = R"({"type": "GameManager"},)";
  // If the marker text were not found, replace would get npos and throw std::out_of_range, so a
  // change to the scene text cannot silently skip the edit.
  scene.replace(scene.find(managers), managers.size(),
                managers + R"( {"type": "LevelManager", "testing": true, "testLevel": 3,
                "rewardGrowthPerLevel": 0.5},)");
  // This has to match, character for character, what Section writes for the model of Ten.
  const std::string model = R"("name": "TenModel", "components": [{"type": "MeshRenderer"}])";
  scene.replace(scene.find(model), model.size(),
                model + R"(, "children": [{"name": "TenWriting", "components": [
                  {"type": "WorldText", "text": "$10"}]}])");
  game.Load(scene);
  game.Frames(1);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("TenLabel")->text(), "$25");
  EXPECT_EQ(game.FindComponent<engine::WorldText>("TenWriting")->text(), "$25");
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("TwentyLabel")->text(), "$50");
  const int before = MoneyManager::instance->Money();
  Shoot();
  // Three seconds have to cover both the flight and the one-second wait before the win.
  game.RunFor(3.0);
  EXPECT_EQ(engine::Debug::CountCaptured("Multiplier x25"), 1);
  EXPECT_EQ(MoneyManager::instance->Money(), before + 25);
}

TEST_F(MultiplierWallTest, OnlyTheFirstSectionTheHipEntersBreaksAndPaysOneSecondLater) {
  Open();
  const int before = MoneyManager::instance->Money();
  Shoot();
  ASSERT_TRUE(RunUntilHit(3.0));
  EXPECT_TRUE(Broken("Ten"));
  EXPECT_FALSE(game.Find("TenLabel")->activeSelf());
  EXPECT_FALSE(Piece("TenPiece1").isKinematic());
  EXPECT_TRUE(Piece("TenPiece1").useGravity());
  // Piece1 sits 1 above the section's centre and Piece2 1 below it. The hip arrives between them
  // at about y = 0, so the blast sends one up and the other down.
  EXPECT_GT(Piece("TenPiece1").velocity().y, 0.0f) << "blown away from the hip";
  EXPECT_LT(Piece("TenPiece2").velocity().y, 0.0f);
  EXPECT_TRUE(CameraController::instance->IsPaused());
  EXPECT_EQ(engine::Debug::CountCaptured("Multiplier x10"), 1);

  // 0.9 seconds lie within the one-second wait; the further 0.15 below make 1.05 and pass its end.
  game.RunFor(0.9);
  EXPECT_EQ(State(), GameManager::GameState::Play);
  EXPECT_TRUE(MultiplierWall::instance->IsHit());
  EXPECT_FALSE(Broken("Twenty")) << "the hip flew through the second section without effect";
  game.RunFor(0.15);
  EXPECT_EQ(State(), GameManager::GameState::Win);
  EXPECT_EQ(MultiplierWall::instance->GetMultiplier(), 10);
  EXPECT_EQ(MoneyManager::instance->Money(), before + 10);
  EXPECT_EQ(engine::Debug::CountCaptured("Multiplier x20"), 0);
}

TEST_F(MultiplierWallTest, TheWinComesOneSecondOfRealTimeAfterTheHitWhileGameTimeIsSlow) {
  Open();
  Shoot();
  engine::Time::SetTimeScale(0.5f);
  // At half speed the flight takes twice as much real time, hence a limit of 6 seconds where the
  // other tests use 3.
  ASSERT_TRUE(RunUntilHit(6.0));
  game.RunFor(0.95);
  EXPECT_EQ(State(), GameManager::GameState::Play);
  // By now 1.05 seconds of real time have passed but only about 0.525 of game time, so a wait
  // counted in game time would still show Play.
  game.RunFor(0.1);
  EXPECT_EQ(State(), GameManager::GameState::Win);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(MultiplierWallTest, OnlyThePlayersHipCounts) {
  Open();
  // Leg is on the player's layer 9 but lacks the Hip tag; BotHip has the tag but is on layer 16.
  // Neither property is enough alone.
  for (const char* bone : {"Leg", "BotHip"}) {
    game.FindComponent<MultiplierWallSection>("Ten")->OnTriggerEnter(
        *game.FindComponent<engine::Collider>(bone));
    EXPECT_FALSE(Broken("Ten")) << bone;
    EXPECT_FALSE(MultiplierWall::instance->IsHit()) << bone;
  }
}

TEST_F(MultiplierWallTest, SplashDamageBreaksTheNeighboursOncePerColliderAndKeepsTheMultiplier) {
  Open(R"(, "splashDamage": true)");
  Shoot();
  ASSERT_TRUE(RunUntilHit(3.0));
  EXPECT_TRUE(Broken("Left"));
  EXPECT_TRUE(Broken("Right"));
  EXPECT_FALSE(Broken("Twenty")) << "out of the splash's reach";
  EXPECT_FALSE(Broken("Elsewhere")) << "on a layer the splash does not search";
  // Left and Right stand mirrored at x = -2 and x = 2, so one explosion would give their pieces
  // equal speeds. Right has a sphere besides its box and is found twice. The speeds are read
  // straight after the hit, before gravity can blur the ratio.
  const float left = glm::length(Piece("LeftPiece1").velocity());
  const float right = glm::length(Piece("RightPiece1").velocity());
  EXPECT_GT(left, 0.0f);
  EXPECT_NEAR(right, 2.0f * left, 0.1f * left) << "two colliders, two explosions";
  // Splash breaks a section without marking it as hit, which is why the 3 of Left and the 4 of
  // Right never replace the 10.
  EXPECT_FALSE(game.FindComponent<MultiplierWallSection>("Left")->IsHit());
  game.RunFor(1.1);
  EXPECT_EQ(State(), GameManager::GameState::Win);
  EXPECT_EQ(MultiplierWall::instance->GetMultiplier(), 10);
}

TEST_F(MultiplierWallTest, ADeveloperWinWithoutAHitPaysOne) {
  Open();
  const int before = MoneyManager::instance->Money();
  engine::Input::SetDeveloperShortcuts(true);
  // Button 1 wins straight from the start screen. No section has recorded a multiplier, so the
  // payment falls back to 1.
  game.Tap(engine::Vec2(100, 100), 1);
  game.Frames(1);
  EXPECT_EQ(State(), GameManager::GameState::Win);
  EXPECT_EQ(MoneyManager::instance->Money(), before + 1);
}

}  // namespace
}  // namespace game::test
