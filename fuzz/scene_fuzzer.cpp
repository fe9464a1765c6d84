// Scene and template text from anywhere: it loads, or it is refused with a message naming the
// file, object and field, and the engine is left as it was. Every component type of the game is
// known, so fields of every kind are read, and a scene that loads plays three frames: whatever
// the data left out or got wrong, the components' moments must not crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/modules.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/storage/storage.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_scene";

namespace {
engine::Engine* world = nullptr;
std::string input;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::vector<std::unique_ptr<engine::EngineModule>> modules = CreateModules();
  for (auto& m : modules) m->RegisterTypes();
  const std::string assets = std::string(OVERHEAT_SOURCE_DIR) + "/assets";
  engine::Assets::SetRoot(assets);
  std::string error;
  if (!engine::Project::Load(assets, error)) fuzz::Fail(error);
  engine::SettingsStore::Current().Open(fuzz::Scratch().string());

  world = new engine::Engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  world->SetSceneLoader([](engine::Engine&, const std::string& label) {
    std::string error;
    const bool loaded = engine::SceneLoader::LoadText(input, label, error);
    if (!loaded && error.empty()) fuzz::Fail("a refused scene without a message");
    return loaded;
  });
  engine::RunOptions options;
  options.headless = true;
  options.quiet = true;
  options.frameDt = 1.0 / 60.0;
  for (auto& m : modules)
    if (!m->Start(*world, options))
      fuzz::Fail(std::string("module ") + m->name() + " did not start");
  engine::Debug::SetQuiet(true);  // a refused template is said in the log: not for every input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  input.assign(reinterpret_cast<const char*>(data), size);
  // Loading unloads the previous input's scene first.
  if (world->LoadSceneNow("fuzz-scene.json")) world->RunFrames(3);

  engine::Prefab prefab;
  std::string error;
  if (prefab.Parse(input, "templates/fuzz.json", error)) {
    if (engine::GameObject* copy = prefab.Instantiate()) world->Destroy(copy);
  } else if (error.empty()) {
    fuzz::Fail("a refused template without a message");
  }
  return 0;
}
