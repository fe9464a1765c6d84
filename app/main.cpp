// The overheat program: the game in a window, or headless for tests and simulation.
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <variant>

#include "app/modules.h"
#include "app/options.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/storage/storage.h"
#include "game/dev/level_validator.h"

namespace {
// Frames run on after a win or a game over under --until-result, so that what the result starts
// (its menu, its report lines) is in the run.
constexpr long kFramesAfterResult = 10;

// True once the game reports a win or a game over.
bool HasResult(const engine::Engine& engine) {
  engine::Report report;
  engine.WriteReport(report);
  const auto game = report.sections().find("game");
  if (game == report.sections().end()) return false;
  const auto state = game->second.find("state");
  if (state == game->second.end()) return false;
  const std::string* name = std::get_if<std::string>(&state->second);
  return name && (*name == "Win" || *name == "GameOver");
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

int main(int argc, char** argv) {
  bool listTypes = false;
  bool validateLevels = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--list-types")
      listTypes = true;
    else if (std::string(argv[i]) == "--validate-levels")
      validateLevels = true;
    else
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
  if (listTypes) {
    std::printf("%s", engine::Registry::Get().Describe().c_str());
    return 0;
  }

  std::unique_ptr<engine::Clock> clock;
  if (options.frameDt > 0.0)
    clock = std::make_unique<engine::VirtualClock>(options.frameDt);
  else
    clock = std::make_unique<engine::RealClock>();
  // Everything below lives in the engine's run state and goes with it.
  engine::Engine engine(std::move(clock));
  engine::Debug::SetQuiet(options.quiet);
  if (!options.logFile.empty() && !engine::Debug::OpenFile(options.logFile)) {
    std::fprintf(stderr, "overheat: cannot write the log to %s\n", options.logFile.c_str());
    return 2;
  }
  engine::Random::Seed(options.seeded ? options.seed
                                      : static_cast<uint64_t>(std::random_device{}()));

  engine::Assets::SetRoot(options.assetsDir);
  if (!engine::Project::Load(options.assetsDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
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
  engine::SettingsStore::Current().Open(dataDir);

  int status = 0;
  engine.SetBuildList(engine::Project::Scenes());
  engine.SetSceneLoader(&engine::SceneLoader::EngineHook);

  size_t started = 0;
  for (; started < modules.size(); ++started)
    if (!modules[started]->Start(engine, options)) {
      status = 1;
      break;
    }

  if (validateLevels) {
    if (status == 0) status = game::ValidateLevels(game::ProgramPath(argv[0]), options, engine);
    for (size_t i = started; i-- > 0;) modules[i]->Stop(engine);
    game::RemoveFolder(checkFolder);
    return status;
  }

  std::string scene = options.scene;
  if (status == 0 && scene.empty()) {
    if (engine::Project::Scenes().empty()) {
      std::fprintf(stderr, "overheat: no --scene given and %s lists no scenes\n",
                   engine::Project::file().c_str());
      status = 2;
    } else {
      scene = engine::Project::Scenes().front();
    }
  }
  if (status == 0 && !engine.LoadSceneNow(scene)) status = 2;

  if (status == 0) {
    long resultFrame = -1;
    while (!engine.quitRequested() &&
           (options.maxFrames < 0 || engine.frameCount() < options.maxFrames) &&
           (resultFrame < 0 || engine.frameCount() < resultFrame + kFramesAfterResult)) {
      engine.Frame();
      if (options.untilResult && resultFrame < 0 && HasResult(engine))
        resultFrame = engine.frameCount();
    }
    status = engine.exitCode();
    engine.ApplicationQuit();
    if (!options.reportFile.empty() && WriteReportFile(engine, options.reportFile) != 0 &&
        status == 0)
      status = 1;
  }
  for (size_t i = started; i-- > 0;) modules[i]->Stop(engine);
  return status;
}
