// The win screen's confetti plays when the level is won, also while time is frozen.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// Two child effects, named in the scene by their ids, wait with playOnAwake off, so only the win
// can start them. Checking both shows that the whole list is played, not just its first entry.
TEST(Confetti, PlaysEveryEffectOnTheWin) {
  GameWorld game;
  game.Load(R"({"objects": [
    {"name": "Managers", "components": [{"type": "GameManager"}]},
    {"name": "Confetti", "components": [{"type": "UIConfetti",
      "confettiParticles": ["#left/ParticleSystem", "#right/ParticleSystem"]}], "children": [
      {"id": "left", "name": "Left", "components": [{"type": "ParticleSystem", "playOnAwake": false,
        "loop": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 20}], "useUnscaledTime": true}]},
      {"id": "right", "name": "Right", "components": [{"type": "ParticleSystem", "playOnAwake": false,
        "loop": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 20}], "useUnscaledTime": true}]}]}
  ]})");
  game.Frames(1);
  auto* left = game.FindComponent<engine::ParticleSystem>("Left");
  auto* right = game.FindComponent<engine::ParticleSystem>("Right");
  EXPECT_FALSE(left->isPlaying());
  GameManager::instance->Win();
  EXPECT_TRUE(left->isPlaying());
  EXPECT_TRUE(right->isPlaying());
  game.Frames(3);
  // The rate is 0, so all 20 particles come from the single burst at time 0. Winning freezes game
  // time, and useUnscaledTime is what lets the burst come out within these three frames.
  EXPECT_EQ(left->particleCount(), 20) << "the burst comes out although time is frozen";
}

}  // namespace
}  // namespace game::test
