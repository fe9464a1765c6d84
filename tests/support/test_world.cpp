/*
 * Builds the world that engine tests run in and takes it down again. The constructor joins an
 * engine to a virtual clock, hooks in the scene loader, and points assets at the repository and
 * settings at a fresh temporary folder. Scenes then load from text, and SetState writes single
 * fields through the component registry.
 */
#include "tests/support/test_world.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/storage/settings_store.h"

namespace engine::test {
namespace fs = std::filesystem;

std::string SourcePath(const std::string& relative) {
  return (fs::path(OVERHEAT_SOURCE_DIR) / relative).string();
}

std::string MakeTempDir(const std::string& hint) {
  // The process id separates parallel test programs and the counter separates calls within one, as
  // in "overheat-test-4242-0".
  static int counter = 0;
  const fs::path dir =
      fs::temp_directory_path() /
      ("overheat-" + hint + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same id is cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

void SetState(Component& component, const std::string& field, const std::string& json) {
  const ComponentType* type = Registry::Get().Find(std::type_index(typeid(component)));
  ASSERT_NE(type, nullptr) << "an unregistered component";
  const FieldInfo* info = type->FindField(field);
  ASSERT_NE(info, nullptr) << type->name << " has no field " << field;
  ASSERT_TRUE(info->state) << type->name << "." << field << " is tuning: set it in the scene";
  LoadContext ctx("test");
  const nlohmann::json value = nlohmann::json::parse(json);
  EXPECT_TRUE(info->read(type->toOwner(&component), DataValue(&value), ctx)) << ctx.error();
}

TestWorld::TestWorld(double frameSeconds) {
  auto clock = std::make_unique<VirtualClock>(frameSeconds);
  // The engine takes ownership of the clock, so the plain pointer is kept before the move.
  clock_ = clock.get();
  engine_ = std::make_unique<Engine>(std::move(clock));
  engine_->SetSceneLoader(&SceneLoader::EngineHook);
  Assets::SetRoot(SourcePath("assets"));
  tempDir_ = MakeTempDir("test");
  SettingsStore::Current().Open(tempDir_ + "/data");
}

TestWorld::~TestWorld() {
  // The engine goes first, while its folder still exists.
  engine_.reset();
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ec;
  fs::remove_all(tempDir_, ec);
}

std::vector<GameObject*> TestWorld::Load(const std::string& sceneJson) {
  std::vector<GameObject*> roots;
  std::string error;
  EXPECT_TRUE(SceneLoader::LoadText(sceneJson, "test-scene", error, &roots)) << error;
  return roots;
}

std::string TestWorld::LoadError(const std::string& sceneJson) {
  std::string error;
  SceneLoader::LoadText(sceneJson, "test-scene", error);
  return error;
}

}  // namespace engine::test
