// The game's benchmark table. Every figure is measured in this run beside its baseline:
//
//   game.race_frames            frames of the race with three bots: every race of a bot count is
//                               seeded alike and runs as long (the table says when they differ)
//   game.frame_ms.mean/p50/p99  thread CPU ms per frame of the whole game headless, three bots,
//                               60 frames per second of game time, from the race's start to its
//                               result, flown by recorded presses (goal: p99 at most 1 ms)
//   game.physics_ms.mean        the part of it spent in the game's physics steps
//   game.draw_ms.mean           ... in filling the interface's draw lists and drawing (headless:
//                               nothing is drawn, so they are made only for a report)
//   game.autoplay_ms.mean       what the built-in player adds to a frame (its look-ahead rays):
//                               the mean frame of the race it flew less that of its replays
//   game.bullet_ms.mean         the bare world's CPU ms per frame in its Bullet steps (below)
//   game.ratio_to_bullet        that mean over a bare Bullet world holding the same bodies,
//                               shapes, groups and joints, pushed by the same forces step by step,
//                               each step started from the game's poses and velocities,
//                               stepped by turns in this process (goal: at most 1.25)
//   game50.per_bot_ms           a bot's part of a frame with 50 bots: the mean frame less that of
//                               the same race with no bots, over 50 (the per-bot slope)
//   game50.bare_per_bot_ms      ... of the bare world
//   game50.per_bot_ratio        the one over the other: a bot's cost over what its bodies cost in
//                               bare Bullet (goal: at most 1.2)
//   game50.per_bot_growth       a bot's part with 50 bots over that with three; and the same of
//   game50.bare_per_bot_growth  the bare world, which is how much of the growth is Bullet's
//   startup_ms.headless         the program started headless to the end of its first frame, on
//                               the save of an earlier start (the median of seven); timed
//                               from outside, so its exit (a stored write, the save's
//                               checkpoint) is in it too
//   startup_ms.headless_first   ... on a first launch, which makes the save
//   startup_ms.headless_ram     ... with the save on a RAM disk, where writes wait for no disk
//   startup_ms.load_only        the program loaded and its types registered (--list-types)
//   startup_ms.windowed         the program started with a window to the end of its first frame
//                               (under Xvfb where there is no screen) (goal: at most 150; the
//                               headless one at most 30)
//   reload_ms                   UIManager.Retry to the end of the reloaded scene's first frame
//   rss_mb.race_windowed        peak resident memory of the program over a whole race in a window
//                               (read from the running program, not from its exit) (goal: at
//                               most 110); _engine is all of it but the GL driver's libraries,
//                               _gl_driver theirs
//   rss_mb.headless/windowed    peak resident memory of the program on the start screen
//   rss_mb.empty_window         ... of a program that opens the game's window with the game's
//                               shell and draws one triangle as many frames: the GL driver's
//                               floor, which every windowed figure above stands on
//   rss_mb.windowed_gl_driver   the most of the windowed figure that the GL driver's libraries
//                               (Mesa's, LLVM's) held
//   race.draw_calls             draw calls of a race frame in a window (the most of three)
//
// The race is the main scene's level 1 when it holds a player, flown once by the built-in
// player (--autoplay) with its presses recorded, then timed on replays of that recording: a
// player's device runs the game, not the built-in player's look-ahead. Without a player it is
// the race sample's, whose scripted hands fly it. Windowed figures need a display: run under
// xvfb-run (the bench target does) or they are reported missing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/modules.h"
#include "bench/bench_line.h"
#include "bench/game/bare_world.h"
#include "bench/game/child_run.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/physics_probe.h"
#include "engine/physics/physics_world.h"
#include "engine/storage/settings_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kAssets = std::string(OVERHEAT_SOURCE_DIR) + "/assets";
const std::string kRaceSample = kAssets + "/samples/race.json";
constexpr long kLatestRaceStart = 600;  // frames the player may take to start the race
constexpr long kMaxFrames = 3600;       // a race that has no result in a minute is cut there
constexpr long kBareTurn = 30;          // game frames between the bare world's turns
constexpr int kRaces = 3;               // races pooled for each figure, against the machine's noise
constexpr uint64_t kSeed = 5;           // of every race, the program's runs in it too

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench game: %s\n", why.c_str());
  std::exit(1);
}

// A scratch file or folder's name for this process: another benchmark may run beside it, and
// would empty a folder of the same name under the races and the program's starts.
std::string ScratchName(const std::string& stem) { return stem + "-" + std::to_string(getpid()); }

double WallMsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Hands the bare world the forces of each physics step and starts the clocks of the frame's
// parts: it joins the engine before every other system, so it sees every FixedUpdate's forces
// before the game's world steps with them. Its own time is kept apart, to be taken out of the
// frame's. The parts are timed on the monotonic clock: the thread's CPU clock is a system call,
// and reading it for every part made each frame some 2 µs longer than the bare world's steps,
// which read it only at their start and end.
class ForceRecorder final : public engine::EngineSystem {
 public:
  void PhysicsStep(float) override {
    if (!bare) return;
    const double start = bench::ThreadCpuMs();
    bare->RecordStep();
    ownMs += bench::ThreadCpuMs() - start;
    ownAtStepStart = ownMs;
    stepStart = bench::MonotonicMs();
  }
  void FillInterfaceDrawLists() override { drawStart = bench::MonotonicMs(); }
  bench::BareWorld* bare = nullptr;
  double stepStart = 0.0;
  double drawStart = 0.0;
  double ownMs = 0.0;
  double ownAtStepStart = 0.0;  // ownMs when the step's clock started
};

// Stops those clocks: it joins the engine after every other system.
class PartClock final : public engine::EngineSystem {
 public:
  explicit PartClock(const ForceRecorder& recorder) : recorder_(recorder) {}
  void PhysicsStep(float) override {
    if (recorder_.bare)
      physicsMs +=
          bench::MonotonicMs() - recorder_.stepStart - (recorder_.ownMs - recorder_.ownAtStepStart);
  }
  void Draw() override {
    if (recorder_.bare) drawMs += bench::MonotonicMs() - recorder_.drawStart;
  }
  double physicsMs = 0.0;
  double drawMs = 0.0;

 private:
  const ForceRecorder& recorder_;
};

// The time of a Bullet world's own simulation steps, from the start to the end of each (on the
// monotonic clock, as the frame's parts): in the game's world, what Bullet does apart from the
// engine's work around it. On the game's world it also hands `mirror` the state each step starts
// from, its own time added to `ownMs`.
struct TickClock {
  double startMs = 0.0;
  double ms = 0.0;
  bench::BareWorld* mirror = nullptr;
  double* ownMs = nullptr;
  void Attach(btDynamicsWorld& world) {
    world.setInternalTickCallback(&Begin, this, true);
    world.setInternalTickCallback(&End, this, false);
  }
  static void Detach(btDynamicsWorld& world) {
    world.setInternalTickCallback(nullptr, nullptr, true);
    world.setInternalTickCallback(nullptr, nullptr, false);
  }
  static void Begin(btDynamicsWorld* world, btScalar) {
    auto* clock = static_cast<TickClock*>(world->getWorldUserInfo());
    if (clock->mirror) {
      const double start = bench::ThreadCpuMs();
      clock->mirror->RecordStates();
      *clock->ownMs += bench::ThreadCpuMs() - start;
    }
    clock->startMs = bench::MonotonicMs();
  }
  static void End(btDynamicsWorld* world, btScalar) {
    auto* clock = static_cast<TickClock*>(world->getWorldUserInfo());
    clock->ms += bench::MonotonicMs() - clock->startMs;
  }
};

// The game's state ("Start", "Play", "Win", "GameOver"), or "" without a game manager.
std::string GameState() {
  const game::GameManager* manager = game::GameManager::instance;
  return manager ? game::GameStateName(manager->CurrentGameState()) : "";
}

struct RaceFigures {
  std::vector<double> frameMs;  // thread CPU ms of each frame of the race
  double bareMs = 0.0;          // the bare world's CPU ms over the same steps
  double physicsMs = 0.0;       // the game's physics steps' CPU ms in those frames
  double bulletTicksMs = 0.0;   // ... of which Bullet's own steps (from start to end of each)
  double bareTicksMs = 0.0;     // the same of the bare world
  double drawMs = 0.0;          // ... and its draw lists' and drawing's
  double manifolds = 0.0;       // contact manifolds in the game's world, summed over samples
  double bareManifolds = 0.0;   // ... and in the bare world, at the same steps
  long manifoldSamples = 0;
  size_t bareBodies = 0;
  size_t bareJoints = 0;
  double reloadMs = -1.0;
  double autoplayedMean = NAN;  // the mean frame of the race the built-in player flew
  std::string result;
  std::vector<size_t> raceFrames;  // each race's frames, pooled in order
  std::vector<std::string> results;

  // "2703 frames (Win)" for each race, and whether the races were the same length.
  std::string Races() const {
    std::string text;
    for (size_t i = 0; i < raceFrames.size(); ++i)
      text += (i ? ", " : "") + std::to_string(raceFrames[i]) + " (" + results[i] + ")";
    return text;
  }
  bool RacesAlike() const {
    for (size_t i = 1; i < raceFrames.size(); ++i)
      if (raceFrames[i] != raceFrames[0] || results[i] != results[0]) return false;
    return true;
  }

  double Mean() const {
    double sum = 0.0;
    for (double ms : frameMs) sum += ms;
    return frameMs.empty() ? 0.0 : sum / static_cast<double>(frameMs.size());
  }
  double Percentile(double p) const {
    if (frameMs.empty()) return 0.0;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
  }
  double BarePerFrame() const { return bareMs / static_cast<double>(frameMs.size()); }
  double PhysicsPerFrame() const { return physicsMs / static_cast<double>(frameMs.size()); }
  double DrawPerFrame() const { return drawMs / static_cast<double>(frameMs.size()); }
  double Manifolds() const {
    return manifoldSamples ? manifolds / static_cast<double>(manifoldSamples) : 0.0;
  }
  double BareManifolds() const {
    return manifoldSamples ? bareManifolds / static_cast<double>(manifoldSamples) : 0.0;
  }
};

// Makes the race hold `bots` bots: extra ones from the bot template in a row behind the start,
// surplus ones switched off.
void SetBots(int bots) {
  std::vector<engine::GameObject*> present = engine::GameObject::FindGameObjectsWithTag("Bot");
  for (size_t i = static_cast<size_t>(bots); i < present.size(); ++i) present[i]->SetActive(false);
  if (static_cast<int>(present.size()) >= bots) return;
  std::string error;
  engine::Prefab* bot = engine::Assets::Get<engine::Prefab>("templates/bot.json", error);
  engine::GameObject* opponents = engine::GameObject::FindWithTag("Opponents");
  if (!bot || !opponents) Fail("no bot template or no opponents' group: " + error);
  for (int i = static_cast<int>(present.size()); i < bots; ++i) {
    const int row = i / 8, column = i % 8;
    const engine::Vec3 at(-4.2f + 1.2f * static_cast<float>(column), 0.0f,
                          -2.5f - 1.5f * static_cast<float>(row));
    if (!bot->Instantiate(at, engine::Quat(1, 0, 0, 0), &opponents->node()))
      Fail("a bot could not be made");
  }
}

// Plays one race of `scene` with `bots` bots, every module started headless on the virtual
// clock, and times it against its bare Bullet twin. With `replay` the recorded presses fly it;
// otherwise the built-in player does (the race sample: its own hands), its presses written to
// `record` when given.
RaceFigures PlayRace(std::vector<std::unique_ptr<engine::EngineModule>>& modules,
                     const std::string& scene, int bots, const std::string& record = "",
                     const std::string& replay = "") {
  const std::string data = fs::temp_directory_path() / ScratchName("overheat-bench-game");
  fs::remove_all(data);

  engine::RunOptions options;
  options.headless = true;
  options.frameDt = 1.0 / 60.0;
  options.dataDir = data;
  options.assetsDir = kAssets;
  options.autoplay = replay.empty() && scene != kRaceSample;  // the race sample has hands
  options.record = record;
  options.replay = replay;
  options.startLevel = 0;
  // The built-in player's choices follow the run's seed, as in a seeded run of the program:
  // unseeded, it would fly another race in each process.
  options.seeded = true;
  options.seed = kSeed;
  ForceRecorder recorder;
  PartClock partClock(recorder);
  RaceFigures figures;
  {
    engine::Engine engine(std::make_unique<engine::VirtualClock>(options.frameDt));
    // The log, the seed and the save are part of the engine's run state: set once it exists, as
    // the program does, so that every race of a bot count is the same race.
    engine::Debug::SetQuiet(true);
    engine::Random::Seed(options.seed);
    engine::SettingsStore::Current().Open(data);
    engine.SetBuildList(engine::Project::Scenes());
    engine.SetSceneLoader(&engine::SceneLoader::EngineHook);
    engine.AddSystem(&recorder);
    for (auto& m : modules)
      if (!m->Start(engine, options)) Fail(std::string("module ") + m->name() + " did not start");
    engine.AddSystem(&partClock);
    if (!engine.LoadSceneNow(scene)) Fail("the scene " + scene + " does not load");
    SetBots(bots);

    while (GameState() != "Play" && engine.frameCount() < kLatestRaceStart) engine.Frame();
    // A race nobody flies would time the start screen instead.
    if (GameState() != "Play")
      Fail("the race of " + scene + " has not started by frame " +
           std::to_string(kLatestRaceStart) + " (the game is in \"" + GameState() +
           "\"): nothing plays it");
    engine::PhysicsProbe probe(*engine::PhysicsWorld::instance);
    probe.Flush();
    bench::BareWorld bare(probe.bulletWorld());
    TickClock gameTicks, bareTicks;
    gameTicks.mirror = &bare;
    gameTicks.ownMs = &recorder.ownMs;
    gameTicks.Attach(probe.bulletWorld());
    bareTicks.Attach(bare.world());
    figures.bareBodies = bare.bodies();
    figures.bareJoints = bare.joints();
    recorder.bare = &bare;
    figures.frameMs.reserve(kMaxFrames);
    while (engine.frameCount() < kMaxFrames) {
      const double recorded = recorder.ownMs;
      const double start = bench::ThreadCpuMs();
      engine.Frame();
      figures.frameMs.push_back(bench::ThreadCpuMs() - start - (recorder.ownMs - recorded));
      if (engine.frameCount() % kBareTurn == 0) {
        figures.manifolds += probe.bulletWorld().getDispatcher()->getNumManifolds();
        ++figures.manifoldSamples;
        figures.bareMs += bare.RunRecorded();
        figures.bareManifolds += bare.world().getDispatcher()->getNumManifolds();
        figures.result = GameState();
        if (figures.result == "Win" || figures.result == "GameOver") break;
      }
    }
    figures.bareMs += bare.RunRecorded();
    figures.physicsMs = partClock.physicsMs;
    figures.bulletTicksMs = gameTicks.ms;
    figures.bareTicksMs = bareTicks.ms;
    TickClock::Detach(probe.bulletWorld());
    figures.drawMs = partClock.drawMs;
    recorder.bare = nullptr;

    if (!game::UIManager::instance) Fail("the scene " + scene + " has no UIManager to retry");
    const auto start = Clock::now();
    game::UIManager::instance->Retry();
    engine.Frame();  // the load is done at the end of this frame
    engine.Frame();  // the reloaded scene's first frame: its starts
    figures.reloadMs = WallMsSince(start);
    engine.ApplicationQuit();
    engine.RemoveSystem(&partClock);
    for (size_t i = modules.size(); i-- > 0;) modules[i]->Stop(engine);
    engine.RemoveSystem(&recorder);
  }
  engine::Assets::Clear();
  fs::remove_all(data);
  return figures;
}

// The machine's load over the last minute: wall-clock figures suffer on a busy machine.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string load;
  in >> load;
  return load.empty() ? "unknown" : load;
}

// Plays the race kRaces times and pools their frames; the reload is the median one. The main
// scene's race is flown by the built-in player first, untimed but for its own mean, and then
// replayed from its presses.
RaceFigures PlayRaces(std::vector<std::unique_ptr<engine::EngineModule>>& modules,
                      const std::string& scene, int bots, int races = kRaces) {
  RaceFigures pooled;
  std::string recording;
  if (scene != kRaceSample) {
    recording = (fs::temp_directory_path() / (ScratchName("overheat-bench-game-presses") + ".txt"))
                    .string();
    pooled.autoplayedMean = PlayRace(modules, scene, bots, recording).Mean();
  }
  std::vector<double> reloads;
  for (int i = 0; i < races; ++i) {
    const RaceFigures f = PlayRace(modules, scene, bots, "", recording);
    pooled.frameMs.insert(pooled.frameMs.end(), f.frameMs.begin(), f.frameMs.end());
    pooled.bareMs += f.bareMs;
    pooled.physicsMs += f.physicsMs;
    pooled.bulletTicksMs += f.bulletTicksMs;
    pooled.bareTicksMs += f.bareTicksMs;
    pooled.drawMs += f.drawMs;
    pooled.manifolds += f.manifolds;
    pooled.bareManifolds += f.bareManifolds;
    pooled.manifoldSamples += f.manifoldSamples;
    pooled.bareBodies = f.bareBodies;
    pooled.bareJoints = f.bareJoints;
    pooled.result = f.result;
    pooled.raceFrames.push_back(f.frameMs.size());
    pooled.results.push_back(f.result);
    reloads.push_back(f.reloadMs);
  }
  std::sort(reloads.begin(), reloads.end());
  pooled.reloadMs = reloads[reloads.size() / 2];
  if (!recording.empty()) fs::remove(recording);
  return pooled;
}

// The scene whose race is measured: the main scene once it holds a player.
std::string RaceScene(std::vector<std::unique_ptr<engine::EngineModule>>& modules) {
  const std::string main = engine::Project::Scenes().front();
  engine::RunOptions options;
  options.headless = true;
  options.frameDt = 1.0 / 60.0;
  options.assetsDir = kAssets;
  bool hasPlayer = false;
  {
    engine::Engine engine(std::make_unique<engine::VirtualClock>(options.frameDt));
    engine::Debug::SetQuiet(true);  // the log is part of the engine's run state
    engine.SetBuildList(engine::Project::Scenes());
    engine.SetSceneLoader(&engine::SceneLoader::EngineHook);
    for (auto& m : modules)
      if (!m->Start(engine, options)) Fail(std::string("module ") + m->name() + " did not start");
    if (!engine.LoadSceneNow(main)) Fail("the main scene does not load");
    for (int i = 0; i < 3; ++i) engine.Frame();
    hasPlayer = engine::GameObject::FindWithTag("Player") != nullptr;
    engine.ApplicationQuit();
    for (size_t i = modules.size(); i-- > 0;) modules[i]->Stop(engine);
  }
  engine::Assets::Clear();
  return hasPlayer ? main : kRaceSample;
}

// --- the program measured from outside ------------------------------------------------------

struct Child {
  std::string program;
  std::string folder;  // its saves and logs

  // Runs the program on the save left by the run before; `firstLaunch` starts it with none.
  bench::ChildResult Run(std::vector<std::string> args, const std::string& name,
                         bool firstLaunch = false, bool sampleMemory = false) const {
    if (firstLaunch) fs::remove_all(folder + "/data");
    args.insert(args.begin(),
                {program, "--quiet", "--assets", kAssets, "--data-dir", folder + "/data"});
    const std::string log = folder + "/" + name + ".log";
    bench::ChildResult r = bench::RunChild(args, log, sampleMemory);
    if (!r.ran)
      std::fprintf(stderr, "bench game: the program exited with %d; its output is in %s\n",
                   r.status, log.c_str());
    return r;
  }

  // The median start-up to the end of the first frame over `runs` starts, each on the save of
  // the start before (a first launch, which makes the save, is the first start's).
  double StartUpMs(std::vector<std::string> mode, int runs, bool firstLaunch) const {
    mode.insert(mode.end(), {"--max-frames", "1"});
    return MedianMs(mode, runs, firstLaunch);
  }

  // The median wall time of `runs` runs.
  double MedianMs(const std::vector<std::string>& args, int runs, bool firstLaunch = false) const {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      const bench::ChildResult r = Run(args, "startup", firstLaunch);
      if (!r.ran) return NAN;
      ms.push_back(r.wallMs);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }

  // Peak resident memory on the start screen, and the most of it the GL driver held.
  std::pair<double, double> PeakRssMb(const std::vector<std::string>& mode) const {
    std::vector<std::string> args = mode;
    args.insert(args.end(), {"--frame-dt", "0.0166667", "--max-frames", "240"});
    const bench::ChildResult r = Run(args, "rss", false, true);
    if (!r.ran) return {NAN, NAN};
    return {r.peakRssMb, r.peakDriverMb};
  }

  // Peak resident memory of the empty window program, and the most of it the GL driver held.
  static std::pair<double, double> EmptyWindowPeakRssMb(const std::string& folder) {
    const bench::ChildResult r =
        bench::RunChild({OVERHEAT_EMPTY_WINDOW}, folder + "/empty_window.log", true);
    if (!r.ran) return {NAN, NAN};
    return {r.peakRssMb, r.peakDriverMb};
  }

  // Peak resident memory over a whole race in a window flown by the built-in player (the race
  // sample by its own hands), and the most of it the GL driver held.
  std::pair<double, double> RacePeakRssMb(const std::string& scene) const {
    std::vector<std::string> args = {
        "--scene",      scene,  "--frame-dt", "0.0166667",          "--until-result",
        "--max-frames", "4000", "--seed",     std::to_string(kSeed)};
    if (scene != kRaceSample) args.push_back("--autoplay");
    const bench::ChildResult r = Run(args, "race_rss", false, true);
    if (!r.ran) return {NAN, NAN};
    return {r.peakRssMb, r.peakDriverMb};
  }

  // The draw calls of the race's frame `frame`, drawn in a window; a scene without a script of
  // its own is flown by the built-in player.
  double DrawCalls(const std::string& scene, long frame) const {
    const std::string report = folder + "/draw_calls.json";
    std::vector<std::string> args = {"--scene",      scene,
                                     "--frame-dt",   "0.0166667",
                                     "--max-frames", std::to_string(frame),
                                     "--report",     report,
                                     "--seed",       std::to_string(kSeed)};
    if (scene != kRaceSample) args.push_back("--autoplay");
    const bench::ChildResult r = Run(args, "draw_calls");
    if (!r.ran) return NAN;
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("render")) return NAN;
    if (j["render"].value("backend", "") != "opengl") return NAN;
    if (!j.contains("game") || j["game"].value("state", "") != "Play") return NAN;  // not racing
    return j["render"].value("draw_calls", 0.0);
  }
};

struct Row {
  std::string name;
  double value;
  std::string unit;
  std::string goal;  // "<= 2" or empty
  double limit;      // NAN: no goal
  std::string why;   // what a missing figure or a missed goal comes from
};

// Where a frame's time goes beside the bare world's: the game's physics steps and the rest.
std::string Breakdown(const RaceFigures& f) {
  const double frames = static_cast<double>(f.frameMs.size());
  char text[300];
  std::snprintf(text, sizeof text,
                "a frame: physics steps %.3f ms (Bullet's own steps in them %.3f ms, the bare "
                "world's %.3f), draw lists %.3f ms, all else %.3f ms",
                f.PhysicsPerFrame(), f.bulletTicksMs / frames, f.bareTicksMs / frames,
                f.DrawPerFrame(), f.Mean() - f.PhysicsPerFrame() - f.DrawPerFrame());
  return text;
}

// Contacts the bots add: bots touch each other as well as the track.
std::string Contacts(const RaceFigures& none, const RaceFigures& three, const RaceFigures& fifty) {
  char text[300];
  std::snprintf(text, sizeof text,
                "contact manifolds a frame: %.0f with no bots, %.0f with 3, %.0f with 50 (the "
                "bare world's %.0f, %.0f, %.0f)",
                none.Manifolds(), three.Manifolds(), fifty.Manifolds(), none.BareManifolds(),
                three.BareManifolds(), fifty.BareManifolds());
  return text;
}

// Prints the table, then each figure as a bench line with its goal.
void PrintTable(const std::vector<Row>& rows) {
  std::printf("\n%-26s %12s %-5s %-8s %s\n", "figure", "value", "unit", "goal", "");
  for (const Row& r : rows) {
    std::string verdict;
    if (std::isnan(r.value))
      verdict = "not measured";
    else if (!std::isnan(r.limit))
      verdict = r.value <= r.limit ? "met" : "MISSED";
    if (!r.why.empty()) verdict += (verdict.empty() ? "" : ": ") + r.why;
    std::printf("%-26s %12.3f %-5s %-8s %s\n", r.name.c_str(), r.value, r.unit.c_str(),
                r.goal.c_str(), verdict.c_str());
  }
  std::printf("\n");
  for (const Row& r : rows)
    if (!std::isnan(r.value)) bench::Line(r.name, r.value, r.unit, r.limit);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = OVERHEAT_PROGRAM;
  int profiledBots = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--program" && i + 1 < argc)
      program = argv[++i];
    else if (arg == "--one-race" && i + 1 < argc)
      profiledBots = std::atoi(argv[++i]);
    else
      Fail("usage: bench_game [--program PATH_OF_OVERHEAT] [--one-race BOTS]");
  }

  auto modules = CreateModules();
  for (auto& m : modules) m->RegisterTypes();
  engine::Assets::SetRoot(kAssets);
  std::string error;
  if (!engine::Project::Load(kAssets, error)) Fail(error);

  const std::string scene = RaceScene(modules);
  std::printf("bench game: the race of %s; the machine's load average %s\n", scene.c_str(),
              LoadAverage().c_str());
  std::fflush(stdout);
  if (profiledBots >= 0) {
    // One race as the table times it, for a profiler (valgrind --tool=callgrind, perf).
    const RaceFigures f = PlayRaces(modules, scene, profiledBots, 1);
    std::printf(
        "bench game: one race with %d bots: %zu frames (%s), %.3f ms a frame; %s; contact "
        "manifolds a frame %.0f (the bare world's %.0f)\n",
        profiledBots, f.frameMs.size(), f.result.c_str(), f.Mean(), Breakdown(f).c_str(),
        f.Manifolds(), f.BareManifolds());
    return 0;
  }
  const RaceFigures none = PlayRaces(modules, scene, 0);
  const RaceFigures three = PlayRaces(modules, scene, 3);
  const RaceFigures fifty = PlayRaces(modules, scene, 50);
  std::printf(
      "bench game: races of no bots: %s; of three: %s; of fifty: %s; the bare world of three "
      "holds %zu bodies and %zu joints\n",
      none.Races().c_str(), three.Races().c_str(), fifty.Races().c_str(), three.bareBodies,
      three.bareJoints);

  // What a bot adds to a frame: the mean frame less that of the race with no bots, per bot.
  const double perBot3 = (three.Mean() - none.Mean()) / 3.0;
  const double perBot50 = (fifty.Mean() - none.Mean()) / 50.0;
  const double barePerBot3 = (three.BarePerFrame() - none.BarePerFrame()) / 3.0;
  const double barePerBot50 = (fifty.BarePerFrame() - none.BarePerFrame()) / 50.0;
  const bool alike = none.RacesAlike() && three.RacesAlike() && fifty.RacesAlike();

  Child child{program,
              (fs::temp_directory_path() / ScratchName("overheat-bench-game-runs")).string()};
  fs::create_directories(child.folder);
  const bool display = std::getenv("DISPLAY") != nullptr;
  const std::string noDisplay = "no display (run under xvfb-run)";
  const double firstHeadless = child.StartUpMs({"--headless"}, 3, true);
  const double startHeadless = child.StartUpMs({"--headless"}, 7, false);
  const double startWindowed = display ? child.StartUpMs({}, 3, false) : NAN;
  // What the start-up is made of: the program loaded with its libraries and its types
  // registered, and a start whose save is on a RAM disk (no waits for the disk's flushes).
  const double loadOnly = child.MedianMs({"--list-types"}, 7);
  double ramSave = NAN;
  if (fs::is_directory("/dev/shm")) {
    const Child ram{program, "/dev/shm/" + ScratchName("overheat-bench-game-runs")};
    fs::create_directories(ram.folder);
    ram.StartUpMs({"--headless"}, 1, true);
    ramSave = ram.StartUpMs({"--headless"}, 7, false);
    fs::remove_all(ram.folder);
  }
  const double rssHeadless = child.PeakRssMb({"--headless"}).first;
  const auto [rssWindowed, rssDriver] =
      display ? child.PeakRssMb({}) : std::pair<double, double>(NAN, NAN);
  const auto [rssRace, rssRaceDriver] =
      display ? child.RacePeakRssMb(scene) : std::pair<double, double>(NAN, NAN);
  const auto [rssEmpty, rssEmptyDriver] =
      display ? Child::EmptyWindowPeakRssMb(child.folder) : std::pair<double, double>(NAN, NAN);
  double drawCalls = NAN;
  if (display)
    for (long frame : {250L, 450L, 650L}) {
      const double calls = child.DrawCalls(scene, frame);
      if (!std::isnan(calls))
        drawCalls = std::isnan(drawCalls) ? calls : std::max(drawCalls, calls);
    }
  fs::remove_all(child.folder);

  const std::string sameRaces =
      alike ? "every race of a bot count alike" : "the races of a bot count DIFFER";
  std::vector<Row> rows = {
      {"game.race_frames", static_cast<double>(three.raceFrames.front()), "frames", "", NAN,
       sameRaces},
      {"game.frame_ms.mean", three.Mean(), "ms", "", NAN, ""},
      {"game.frame_ms.p50", three.Percentile(0.5), "ms", "", NAN, ""},
      {"game.frame_ms.p99", three.Percentile(0.99), "ms", "<= 1", 1.0, ""},
      {"game.physics_ms.mean", three.PhysicsPerFrame(), "ms", "", NAN, ""},
      {"game.draw_ms.mean", three.DrawPerFrame(), "ms", "", NAN, ""},
      {"game.autoplay_ms.mean", three.autoplayedMean - three.Mean(), "ms", "", NAN,
       "the built-in player's look-ahead, left out of the frames above"},
      {"game.bullet_ms.mean", three.BarePerFrame(), "ms", "", NAN, ""},
      {"game.ratio_to_bullet", three.Mean() / three.BarePerFrame(), "x", "<= 1.25", 1.25,
       Breakdown(three)},
      {"game0.frame_ms.mean", none.Mean(), "ms", "", NAN, ""},
      {"game50.frame_ms.mean", fifty.Mean(), "ms", "", NAN, ""},
      {"game50.per_bot_ms", perBot50, "ms", "", NAN, "a bot's part of a frame with fifty"},
      {"game50.bare_per_bot_ms", barePerBot50, "ms", "", NAN, "... of the bare world's"},
      {"game50.per_bot_ratio", perBot50 / barePerBot50, "x", "<= 1.2", 1.2,
       Contacts(none, three, fifty)},
      {"game50.per_bot_growth", perBot50 / perBot3, "x", "", NAN,
       "a bot's part with fifty over that with three"},
      {"game50.bare_per_bot_growth", barePerBot50 / barePerBot3, "x", "", NAN,
       "the same of the bare world: what Bullet's own work adds"},
      {"startup_ms.headless", startHeadless, "ms", "<= 30", 30.0, ""},
      {"startup_ms.headless_first", firstHeadless, "ms", "", NAN, "a first launch: no save yet"},
      {"startup_ms.headless_ram", ramSave, "ms", "", NAN, "the save on a RAM disk"},
      {"startup_ms.load_only", loadOnly, "ms", "", NAN, "the program loaded, types registered"},
      {"startup_ms.windowed", startWindowed, "ms", "<= 150", 150.0, display ? "" : noDisplay},
      {"reload_ms", three.reloadMs, "ms", "<= 30", 30.0, ""},
      {"rss_mb.race_windowed", rssRace, "MB", "<= 110", 110.0,
       display ? "a whole race in a window" : noDisplay},
      {"rss_mb.race_windowed_engine", rssRace - rssRaceDriver, "MB", "", NAN,
       "of it: all but the GL driver's libraries"},
      {"rss_mb.race_windowed_gl_driver", rssRaceDriver, "MB", "", NAN,
       "of it: the GL driver's libraries"},
      {"rss_mb.windowed", rssWindowed, "MB", "", NAN, "the start screen"},
      {"rss_mb.windowed_gl_driver", rssDriver, "MB", "", NAN, "of it: the GL driver's libraries"},
      {"rss_mb.headless", rssHeadless, "MB", "", NAN, ""},
      {"rss_mb.empty_window", rssEmpty, "MB", "", NAN,
       display ? "one triangle in the game's window: the GL driver's floor" : noDisplay},
      {"rss_mb.empty_window_gl_driver", rssEmptyDriver, "MB", "", NAN,
       "of it: the GL driver's libraries"},
      {"race.draw_calls", drawCalls, "", "<= 60", 60.0, display ? "" : noDisplay},
  };
  PrintTable(rows);
  return 0;
}
