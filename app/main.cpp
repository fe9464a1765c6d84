// The overheat program: the game in a window, or headless for tests and simulation.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/modules.h"
#include "app/options.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "game/dev/level_validator.h"
#include "game/flow/game_manager.h"

namespace {
// Frames run on after a win or a game over under --until-result, so that what the result starts
// (its menu, its report lines) is in the run.
constexpr long kFramesAfterResult = 10;

// True once the run is won or lost. Asked of the game itself on every frame: a whole run report
// a frame would cost more than the frame.
bool HasResult() {
  const game::GameManager* manager = game::GameManager::instance;
  if (!manager) return false;
  const game::GameManager::GameState state = manager->CurrentGameState();
  return state == game::GameManager::GameState::Win ||
         state == game::GameManager::GameState::GameOver;
}

// The project's developer switch ("developer": {"shortcuts": true}) turns the shortcuts on as
// --dev does; false with `error` for a setting that is not a boolean.
bool ReadDeveloperSetting(bool& dev, std::string& error) {
  const engine::DataValue shortcuts = engine::Project::Section("developer").Find("shortcuts");
  if (!shortcuts.valid()) return true;
  if (!shortcuts.IsBool()) {
    error = engine::Project::file() + ": developer.shortcuts must be true or false, not " +
            shortcuts.KindName();
    return false;
  }
  dev = dev || shortcuts.AsBool();
  return true;
}

int WriteReportFile(const engine::Engine& engine, const std::string& path) {
  engine::Report report;
  engine.WriteReport(report);
  std::ofstream out(path);
  out << report.ToJson();
  if (!out) {
    std::fprintf(stderr, "overheat: cannot write the report to %s\n", path.c_str());
    return 1;
  }
  return 0;
}
}  // namespace

// Long because it is the program's whole run in the order it happens (options, log, modules,
// scene, frames, report, shut-down), each step a few lines that read best in that order.
int main(int argc, char** argv) {
  engine::StartTimeline::Begin();
  engine::HandleProcessSignals();
  bool listTypes = false;
  bool validateLevels = false;
  bool balance = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--list-types")
      listTypes = true;
    else if (std::string(argv[i]) == "--validate-levels")
      validateLevels = true;
    else if (std::string(argv[i]) == "--balance")
      validateLevels = balance = true;
    else if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::printf("%s", Usage().c_str());
      return 0;
    } else
      rest.push_back(argv[i]);
  }

  engine::RunOptions options;
  std::string error;
  if (!ParseOptions(static_cast<int>(rest.size()), rest.data(), options, error)) {
    std::fprintf(stderr, "overheat: %s\n%s", error.c_str(), Usage().c_str());
    return 2;
  }

  auto modules = CreateModules();
  for (auto& m : modules) m->RegisterTypes();
  engine::StartTimeline::Mark("types registered");
  if (listTypes) {
    std::printf("%s", engine::Registry::Get().Describe().c_str());
    return 0;
  }

  std::unique_ptr<engine::Clock> clock;
  if (options.frameDt > 0.0)
    clock = std::make_unique<engine::VirtualClock>(options.frameDt);
  else
    clock = std::make_unique<engine::RealClock>();
  // The engine and the modules outlive main's stack: a browser runs the frames after main
  // returns. Everything below lives in the engine's run state and goes with it.
  struct Program {
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::unique_ptr<engine::EngineModule>> modules;
    size_t started = 0;
    long resultFrame = -1;  // the frame of the win or game over, under --until-result
    // Stops the started modules, then the engine goes.
    void End() {
      for (size_t i = started; i-- > 0;) modules[i]->Stop(*engine);
      engine.reset();
    }
  };
  auto program = std::make_shared<Program>();
  program->engine = std::make_unique<engine::Engine>(std::move(clock));
  program->modules = std::move(modules);
  engine::Engine& engine = *program->engine;
  engine::Debug::SetQuiet(options.quiet);
  engine::Debug::SetVerbose(options.verbose);
  if (!options.logFile.empty() && !engine::Debug::OpenFile(options.logFile)) {
    std::fprintf(stderr, "overheat: cannot write the log to %s\n", options.logFile.c_str());
    return 2;
  }
  // A report that cannot be written is found before the run, not after it.
  if (!options.reportFile.empty()) {
    std::FILE* report = std::fopen(options.reportFile.c_str(), "w");
    if (!report || std::fclose(report) != 0) {
      std::fprintf(stderr, "overheat: cannot write the report to %s\n", options.reportFile.c_str());
      return 2;
    }
  }
  engine::Random::Seed(options.seeded ? options.seed
                                      : static_cast<uint64_t>(std::random_device{}()));

  engine::Assets::SetRoot(options.assetsDir);
  if (!engine::Project::Load(options.assetsDir, error) ||
      !ReadDeveloperSetting(options.dev, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  engine::StartTimeline::Mark("project read");
  // The level check plays with saves of its own, never the player's.
  std::string checkFolder;
  if (validateLevels && options.dataDir.empty()) {
    checkFolder = game::MakeScratchFolder();
    if (checkFolder.empty()) {
      std::fprintf(stderr, "overheat: cannot make a folder for the level check's saves\n");
      return 2;
    }
    options.dataDir = checkFolder;
  }
  const std::string dataDir =
      options.dataDir.empty() ? engine::SettingsStore::DefaultFolder() : options.dataDir;
  if (!options.writeLog.empty() &&
      !engine::SettingsStore::Current().LogWritesTo(options.writeLog)) {
    std::fprintf(stderr, "overheat: cannot write the write log to %s\n", options.writeLog.c_str());
    return 2;
  }
  engine::SettingsStore::Current().Open(dataDir);
  // Without --log the whole log still goes somewhere a player can send: the data folder.
  if (options.logFile.empty() && !engine::Debug::OpenFile(dataDir + "/overheat.log"))
    engine::Debug::Warn("overheat", "cannot write the log to " + dataDir + "/overheat.log");
  engine::StartTimeline::Mark("store opened");

  int status = 0;
  engine.SetBuildList(engine::Project::Scenes());
  engine.SetSceneLoader(&engine::SceneLoader::EngineHook);

  for (; program->started < program->modules.size(); ++program->started) {
    engine::EngineModule& module = *program->modules[program->started];
    if (!module.Start(engine, options)) {
      status = 1;
      break;
    }
    engine::StartTimeline::Mark(std::string(module.name()) + " started");
  }

  if (validateLevels) {
    // The careless and the random player's seeds: enough for their bands, fewer than the
    // skilled player's ten.
    constexpr unsigned kBalanceSeeds = 6;
    if (status == 0)
      status = game::ValidateLevels(game::ProgramPath(argv[0]), options, engine, {},
                                    balance ? kBalanceSeeds : 0);
    program->End();
    game::RemoveFolder(checkFolder);
    return status;
  }

  std::string scene = options.scene;
  if (status == 0 && scene.empty()) {
    if (engine::Project::Scenes().empty()) {
      const std::string& file = engine::Project::file();
      if (std::filesystem::exists(file))
        std::fprintf(stderr, "overheat: no --scene given and %s lists no scenes\n", file.c_str());
      else
        std::fprintf(stderr,
                     "overheat: no --scene given and there is no %s (run from the game's folder, "
                     "or give --assets DIR)\n",
                     file.c_str());
      status = 2;
    } else {
      scene = engine::Project::Scenes().front();
    }
  }
  if (status == 0 && !engine.LoadSceneNow(scene)) status = 2;
  if (status != 0) {
    program->End();
    return status;
  }
  engine::StartTimeline::Mark("scene loaded");

  return engine::RunMainLoop(
      [program, options] {
        engine::Engine& e = *program->engine;
        if (e.quitRequested() || (options.maxFrames >= 0 && e.frameCount() >= options.maxFrames))
          return false;
        // The last frame of a run that stops at its result ends as a quit does, so that what
        // saves itself at the end (the screenshot of the last frame) does so.
        if (program->resultFrame >= 0 &&
            e.frameCount() + 1 >= program->resultFrame + kFramesAfterResult)
          e.RequestQuit();
        e.Frame();
        // Where the start-up went, for whoever asked to see everything.
        if (engine::StartTimeline::Finish() && options.verbose)
          std::fprintf(stderr, "%s\n", engine::StartTimeline::Line().c_str());
        if (options.untilResult && program->resultFrame < 0 && HasResult())
          program->resultFrame = e.frameCount();
        return true;
      },
      [program, options] {
        engine::Engine& e = *program->engine;
        int exitStatus = e.exitCode();
        e.ApplicationQuit();
        if (!options.reportFile.empty() && WriteReportFile(e, options.reportFile) != 0 &&
            exitStatus == 0)
          exitStatus = 1;
        program->End();
        return exitStatus;
      },
      // A window on the real clock keeps its pace; virtual clocks and headless runs go flat out.
      options.headless || options.frameDt > 0.0 ? 0 : options.fps);
}
