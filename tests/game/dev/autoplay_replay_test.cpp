// A run of the main scene flown by the built-in player, its presses recorded, replays frame for
// frame: the player's look-ahead rays see the world without changing what it does next.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/dev/run_setup.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

constexpr size_t kFrames = 4000;  // a whole race with its finish takes under 3,000
constexpr uint64_t kSeed = 3;

// The game's state and the pose of every body, as one number.
uint64_t Fingerprint(const engine::Engine& engine) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  const auto state = static_cast<int32_t>(GameManager::instance->CurrentGameState());
  mix(&state, sizeof state);
  for (const engine::GameObject* o : engine.objects()) {
    if (!o || o->isDestroying() || !o->GetComponent<engine::Rigidbody>()) continue;
    const engine::Vec3 p = o->node().position();
    const engine::Quat q = o->node().rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  }
  return hash;
}

// The fingerprints of each frame of a run, flown by the built-in player or by a replay of its
// recording (as `options` says), until its result or kFrames.
std::vector<uint64_t> Fly(const engine::RunOptions& options, bool autoplay) {
  GameWorld game(1.0 / 60.0, options);
  engine::Random::Seed(kSeed);
  if (autoplay) AddAutoPlayer(false, kSeed);
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  std::vector<uint64_t> frames;
  while (frames.size() < kFrames) {
    game.Frames(1);
    frames.push_back(Fingerprint(game.engine()));
    const GameManager::GameState state = GameManager::instance->CurrentGameState();
    if (state == GameManager::GameState::Win || state == GameManager::GameState::GameOver) break;
  }
  return frames;
}

TEST(AutoPlayedRun, ReplaysFrameForFrame) {
  const std::string dir = engine::test::MakeTempDir("autoplay-replay");
  engine::RunOptions record;
  record.record = dir + "/presses.txt";
  const std::vector<uint64_t> flown = Fly(record, true);
  engine::RunOptions replay;
  replay.replay = record.record;
  const std::vector<uint64_t> replayed = Fly(replay, false);

  ASSERT_GT(flown.size(), 300u) << "the race was flown";
  size_t same = 0;
  while (same < flown.size() && same < replayed.size() && flown[same] == replayed[same]) ++same;
  EXPECT_EQ(same, flown.size()) << "the replay parts from the flight at frame " << same + 1;
  EXPECT_EQ(replayed.size(), flown.size());
}

}  // namespace
}  // namespace game::test
