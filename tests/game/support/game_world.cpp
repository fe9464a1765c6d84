/*
 * Starts the program's modules on a test engine and gives tests helpers to load scenes, register
 * assets, queue input and look up results. The constructor has the modules running before a test
 * can load a scene, and the destructor stops them in reverse order. The input helpers only queue
 * events, so a test must run a frame before the game reacts to them.
 */
#include "tests/game/support/game_world.h"

#include <fstream>

#include "app/modules.h"
#include "engine/core/debug.h"
#include "engine/core/run_options.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"

namespace game::test {

GameWorld::GameWorld(double frameSeconds, engine::RunOptions options) : world_(frameSeconds) {
  engine::Debug::SetQuiet(true);
  dataDir_ = world_.tempDir() + "/data";
  options.headless = true;
  options.dataDir = dataDir_;
  modules_ = CreateModules();
  // Registration is a pass of its own, so the types of every module are known before the first
  // module starts.
  for (auto& m : modules_) m->RegisterTypes();
  for (auto& m : modules_) EXPECT_TRUE(m->Start(world_.engine(), options)) << m->name();
  world_.engine().SetSceneLoader(&engine::SceneLoader::EngineHook);
}

GameWorld::~GameWorld() {
  // The index is compared before it is decremented, so three modules stop as 2, 1, 0 and an empty
  // list never wraps the unsigned counter.
  for (size_t i = modules_.size(); i-- > 0;) modules_[i]->Stop(world_.engine());
}

std::vector<engine::GameObject*> GameWorld::Load(const std::string& sceneJson) {
  return world_.Load(sceneJson);
}

std::string GameWorld::WriteScene(const std::string& name, const std::string& sceneJson) {
  const std::string path = world_.tempDir() + "/" + name + ".json";
  std::ofstream(path) << sceneJson;
  return path;
}

void GameWorld::LoadBuildList(const std::vector<std::string>& paths) {
  engine().SetBuildList(paths);
  // The list must not be empty, since front() needs an element. A failed assertion leaves only
  // this helper; a caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(engine().LoadSceneNow(paths.front()));
}

void GameWorld::PutTemplate(const std::string& name, const std::string& templateJson) {
  auto prefab = std::make_unique<engine::Prefab>();
  std::string error;
  ASSERT_TRUE(prefab->Parse(templateJson, name, error)) << error;
  engine::Assets::Put("tpl:" + name, std::move(prefab));
}

void GameWorld::PutSprite(const std::string& name) {
  engine::Assets::Put("sprite:" + name,
                      std::make_unique<engine::Sprite>(0, engine::Vec2(0.0f), engine::Vec2(1.0f),
                                                       engine::Vec2(16.0f)));
}

void GameWorld::Tap(engine::Vec2 p, int button) {
  engine::Input::Queue(engine::InputEvent::PointerMove(p));
  engine::Input::Queue(engine::InputEvent::PointerDown(p, button));
  engine::Input::Queue(engine::InputEvent::PointerUp(p, button));
}

void GameWorld::PressAndHold(engine::Vec2 p) {
  engine::Input::Queue(engine::InputEvent::PointerMove(p));
  engine::Input::Queue(engine::InputEvent::PointerDown(p));
}

void GameWorld::Release(engine::Vec2 p) { engine::Input::Queue(engine::InputEvent::PointerUp(p)); }

engine::GameObject* GameWorld::Find(const std::string& name) {
  if (engine::GameObject* active = engine::GameObject::Find(name)) return active;
  // Reached when no active object has the name. The object list can hold null entries and objects
  // on their way out, so both are passed over.
  for (engine::GameObject* o : engine().objects())
    if (o && !o->isDestroying() && o->name() == name) return o;
  ADD_FAILURE() << "no object named " << name;
  return nullptr;
}

std::vector<nlohmann::json> GameWorld::DeliveredEvents() const {
  std::vector<nlohmann::json> events;
  std::ifstream in(dataDir_ + "/analytics.jsonl");
  // Each line is a JSON document of its own. A file that does not exist yet gives an empty result,
  // while a malformed line throws out of the parse.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  return events;
}

}  // namespace game::test
