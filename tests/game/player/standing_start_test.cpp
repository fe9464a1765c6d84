// The characters of the main scene before the race: the player and every bot stand on the track
// and breathe (kinematic bones posed by their idle animator) until the start tap, which turns
// them into free ragdolls at rest, without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// Plain pointers into the loaded scene: nothing here is owned, and they are good only while the
// fixture's world keeps that scene.
struct Character {
  engine::GameObject* root = nullptr;
  std::vector<engine::Rigidbody*> bones;
  engine::Rigidbody* hip = nullptr;
  engine::Rigidbody* spine = nullptr;
  engine::Animator* animator = nullptr;
};

// SetUp gathers the characters once with the player first, and both tests walk that list. Its
// assertions on pointers and counts let the tests use each entry without further checks.
class StandingStart : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
    std::vector<engine::GameObject*> roots = engine::GameObject::FindGameObjectsWithTag("Bot");
    // The player goes to the front because the start tap test takes characters.front() as the
    // player. A missing player would enter the list as null, which the first assertion in the loop
    // catches.
    roots.insert(roots.begin(), engine::GameObject::FindWithTag("Player"));
    for (engine::GameObject* root : roots) {
      ASSERT_NE(root, nullptr);
      Character c;
      c.root = root;
      c.bones = root->GetComponentsInChildren<engine::Rigidbody>(true);
      for (engine::Rigidbody* bone : c.bones) {
        if (bone->gameObject()->name() == "Hip") c.hip = bone;
        if (bone->gameObject()->name() == "Spine") c.spine = bone;
      }
      c.animator = root->GetComponentInChildren<engine::Animator>(true);
      // Every rigid body under the root counts as a bone, so adding a body to a character, or
      // removing one, fails here.
      ASSERT_EQ(c.bones.size(), 11u) << root->name();
      ASSERT_NE(c.hip, nullptr) << root->name();
      ASSERT_NE(c.spine, nullptr) << root->name();
      ASSERT_NE(c.animator, nullptr) << root->name();
      characters.push_back(c);
    }
    // Without this count, a scene that lost its bots would pass the tests by looping over fewer
    // characters.
    ASSERT_EQ(characters.size(), 4u) << "the player and three bots";
  }

  GameWorld game;
  std::vector<Character> characters;
};

// How far a bone is turned from upright, in degrees.
float TiltDegrees(const engine::Rigidbody& bone) {
  // Turns the local up axis into world space. The result has unit length, so its y is the cosine
  // of the angle to world up: y = 0.985 is a tilt of about 10 degrees, whichever way the bone
  // leans.
  const engine::Vec3 up = bone.node().rotation() * engine::Vec3(0.0f, 1.0f, 0.0f);
  // Rounding can leave y slightly above 1 for an upright bone, and acos would then return NaN; the
  // clamp prevents that.
  return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST_F(StandingStart, EveryCharacterStandsAndBreathesUntilTheRaceStarts) {
  game.RunFor(1.0);
  std::vector<engine::Vec3> hipsAtFirst;
  // Both extremes start from a real first reading, so the later min and max need no special
  // starting value.
  std::vector<float> leastTilt, mostTilt;
  for (const Character& c : characters) {
    hipsAtFirst.push_back(c.hip->node().position());
    leastTilt.push_back(TiltDegrees(*c.spine));
    mostTilt.push_back(TiltDegrees(*c.spine));
  }
  // Twelve samples 0.2 s apart cover 2.4 s, so the lean is caught at several points rather than at
  // one chance moment.
  for (int sample = 0; sample < 12; ++sample) {  // one whole breath
    game.RunFor(0.2);
    for (size_t i = 0; i < characters.size(); ++i) {
      leastTilt[i] = std::min(leastTilt[i], TiltDegrees(*characters[i].spine));
      mostTilt[i] = std::max(mostTilt[i], TiltDegrees(*characters[i].spine));
    }
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    const Character& c = characters[i];
    const std::string who = c.root->name();
    for (engine::Rigidbody* bone : c.bones) {
      EXPECT_TRUE(bone->isKinematic()) << who << " " << bone->gameObject()->name();
      EXPECT_FALSE(bone->useGravity()) << who << " " << bone->gameObject()->name();
    }
    EXPECT_TRUE(c.animator->enabled()) << who;
    const engine::Vec3 hip = c.hip->node().position();
    // The height is measured from the character's own root, not from the world's origin, so the
    // hip must be between 0.97 and 1.03 above it.
    EXPECT_NEAR(hip.y - c.root->node().position().y, 1.0f, 0.03f) << who << " stands upright";
    // Only x and z are held to the first reading; the height has its own, wider limit above.
    EXPECT_NEAR(hip.x, hipsAtFirst[i].x, 1e-3f) << who << " stays on its spot";
    EXPECT_NEAR(hip.z, hipsAtFirst[i].z, 1e-3f) << who << " stays on its spot";
    EXPECT_LT(mostTilt[i], 10.0f) << who << " stands upright";
    // A frozen pose would pass every check above. A spine that moves between 2 and 4 degrees
    // passes this one, while one between 2 and 3 does not.
    EXPECT_GT(mostTilt[i] - leastTilt[i], 1.5f)
        << who << " breathes: the spine leans and straightens";
  }
}

TEST_F(StandingStart, TheStartTapFreesEveryRagdollAtRestWithoutAJump) {
  game.RunFor(1.5);
  game.Tap(kOffInterface);
  game.Frames(1);
  // Fatal, because the checks below say nothing about the start if the tap did not begin the race.
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
  for (const Character& c : characters) {
    const std::string who = c.root->name();
    EXPECT_FALSE(c.animator->enabled()) << who;
    for (engine::Rigidbody* bone : c.bones) {
      const std::string where = who + " " + bone->gameObject()->name();
      EXPECT_FALSE(bone->isKinematic()) << where;
      EXPECT_TRUE(bone->useGravity()) << where;
      // The linear velocity must be exactly zero, while the spin is allowed a small remainder.
      EXPECT_EQ(bone->velocity(), engine::Vec3(0.0f)) << where;
      EXPECT_LT(glm::length(bone->angularVelocity()), 0.5f) << where;
    }
  }
  // The player, who only tapped, sags under gravity and no more in the next tenth of a second
  // (the bots fly on their own decisions).
  const Character& player = characters.front();
  std::vector<engine::Vec3> before;
  for (engine::Rigidbody* bone : player.bones) before.push_back(bone->node().position());
  // Under earth gravity, 0.1 s of free fall covers about 0.05 m and reaches about 1 m/s. The
  // limits of 0.1 and 1.5 leave room for that, but not for joints that snap the bones apart when
  // they are freed.
  game.Frames(6);
  for (size_t b = 0; b < player.bones.size(); ++b) {
    const std::string where = player.bones[b]->gameObject()->name();
    EXPECT_LT(glm::distance(player.bones[b]->node().position(), before[b]), 0.1f) << where;
    EXPECT_LT(glm::length(player.bones[b]->velocity()), 1.5f) << where;
  }
}

}  // namespace
}  // namespace game::test
