// Race benchmark: the race sample with eight bots, every module of the program started headless
// on the virtual clock, its scripted hands flying the player down the course. Turns of frames
// alternate: in one the whole frame is timed, in the next only the physics steps inside it, so
// both figures come from the same race.
//
//   bench race.frame_ms     ms per frame, everything in it
//   bench race.physics_ms   ms per frame spent in physics steps
//   bench race.frame_ratio  frame / physics (goal: at most 1.3)
//   bench race.player_z     where the player is at the last frame: the same in every run, the
//                           race being seeded (a changed figure is a changed race)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/modules.h"
#include "bench/bench_line.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBots = 8;
constexpr long kFirstFrame = 40;  // the race is on: the first hold starts at frame 30
constexpr long kLastFrame = 400;  // the player is still on the course
constexpr long kTurn = 20;

// Times the physics steps of a frame: one system joins the engine before the physics world and
// one after it, and the engine calls their steps around the world's own.
struct StepTimer {
  bool on = false;
  Clock::time_point started;
  double ms = 0.0;
};

class StepStart final : public engine::EngineSystem {
 public:
  explicit StepStart(StepTimer& t) : t_(t) {}
  void PhysicsStep(float) override {
    if (t_.on) t_.started = Clock::now();
  }

 private:
  StepTimer& t_;
};

class StepEnd final : public engine::EngineSystem {
 public:
  explicit StepEnd(StepTimer& t) : t_(t) {}
  void PhysicsStep(float) override {
    if (t_.on)
      t_.ms += std::chrono::duration<double, std::milli>(Clock::now() - t_.started).count();
  }

 private:
  StepTimer& t_;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench race: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

int main() {
  const std::string assets = std::string(OVERHEAT_SOURCE_DIR) + "/assets";
  const std::string data = std::filesystem::temp_directory_path() / "overheat-bench-race";
  std::filesystem::remove_all(data);

  auto modules = CreateModules();
  for (auto& m : modules) m->RegisterTypes();
  engine::Assets::SetRoot(assets);
  std::string error;
  if (!engine::Project::Load(assets, error)) Fail(error);

  engine::RunOptions options;
  options.headless = true;
  options.frameDt = 1.0 / 60.0;
  options.dataDir = data;
  StepTimer timer;
  StepStart start(timer);
  StepEnd end(timer);
  double frameMs = 0.0, physicsMs = 0.0;
  long framesTimed = 0, physicsFrames = 0;
  float playerZ = NAN;
  {
    engine::Engine engine(std::make_unique<engine::VirtualClock>(options.frameDt));
    // The seed, the log's quiet and the save belong to the engine's run: set once it exists, as
    // the program does.
    engine::Debug::SetQuiet(true);
    engine::Random::Seed(5);
    engine::SettingsStore::Current().Open(data);
    engine.SetBuildList(engine::Project::Scenes());
    engine.SetSceneLoader(&engine::SceneLoader::EngineHook);
    engine.AddSystem(&start);
    for (auto& m : modules)
      if (!m->Start(engine, options)) Fail(std::string("module ") + m->name() + " did not start");
    engine.AddSystem(&end);
    if (!engine.LoadSceneNow(assets + "/samples/race.json")) Fail("the race sample does not load");

    // Six more bots beside the sample's two, in a row behind the start.
    engine::Prefab* bot = engine::Assets::Get<engine::Prefab>("templates/bot.json", error);
    engine::GameObject* opponents = engine::GameObject::FindWithTag("Opponents");
    if (!bot || !opponents) Fail("no bot template or no opponents' group: " + error);
    for (int i = 2; i < kBots; ++i) {
      const float x = -3.0f + 1.2f * static_cast<float>(i - 2);
      if (!bot->Instantiate(engine::Vec3(x, 0.0f, -2.5f), engine::Quat(1, 0, 0, 0),
                            &opponents->node()))
        Fail("a bot could not be made");
    }
    if (engine::GameObject::FindGameObjectsWithTag("Bot").size() != kBots) Fail("not eight bots");

    while (engine.frameCount() < kFirstFrame) engine.Frame();
    while (engine.frameCount() < kLastFrame) {
      const bool physicsTurn = (engine.frameCount() / kTurn) % 2 == 1;
      timer.on = physicsTurn;
      const auto t0 = Clock::now();
      engine.Frame();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (physicsTurn) {
        ++physicsFrames;
      } else {
        frameMs += ms;
        ++framesTimed;
      }
    }
    physicsMs = timer.ms;
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    const engine::Rigidbody* hip =
        player ? player->GetComponentInChildren<engine::Rigidbody>() : nullptr;
    playerZ = hip ? hip->node().position().z : NAN;
    engine.ApplicationQuit();
    engine.RemoveSystem(&end);
    for (size_t i = modules.size(); i-- > 0;) modules[i]->Stop(engine);
    engine.RemoveSystem(&start);
  }
  engine::Assets::Clear();
  std::filesystem::remove_all(data);

  const double frame = frameMs / static_cast<double>(framesTimed);
  const double physics = physicsMs / static_cast<double>(physicsFrames);
  bench::Line("race.frame_ms", frame, "ms");
  bench::Line("race.physics_ms", physics, "ms");
  bench::Line("race.frame_ratio", frame / physics, "x", 1.3);
  bench::Line("race.player_z", playerZ, "units");
  return 0;
}
