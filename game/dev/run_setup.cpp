#include "game/dev/run_setup.h"

#include "engine/core/game_object.h"
#include "game/dev/auto_player.h"
#include "game/flow/to_load_level_checker.h"

namespace game {

AutoPlayer* AddAutoPlayer(bool randomMenus) {
  engine::GameObject* object = engine::GameObject::Create("Auto Player");
  engine::DontDestroyOnLoad(object);
  auto* player = object->AddComponent<AutoPlayer>();
  player->SetRandomMenus(randomMenus);
  return player;
}

void ChooseLevel(int level) {
  if (!ToLoadLevelChecker::instance) {
    engine::GameObject* object = engine::GameObject::Create("To Load Level Checker");
    object->AddComponent<ToLoadLevelChecker>();
  }
  ToLoadLevelChecker::instance->toLoad = level;
  ToLoadLevelChecker::instance->loadLevelSet = true;
}

void PrepareRun(const engine::RunOptions& options) {
  if (options.autoplay) AddAutoPlayer(options.autoplayRandom);
  if (options.startLevel >= 0) ChooseLevel(options.startLevel);
}

}  // namespace game
