#include "game/flow/to_load_level_checker.h"

#include "engine/core/game_object.h"

namespace game {

void ToLoadLevelChecker::Describe(engine::TypeBuilder<ToLoadLevelChecker>& t) {
  t.Field("loadLevelSet", &ToLoadLevelChecker::loadLevelSet)
      .Field("toLoad", &ToLoadLevelChecker::toLoad);
}

ToLoadLevelChecker::~ToLoadLevelChecker() {
  if (instance == this) instance = nullptr;
}

void ToLoadLevelChecker::Awake() {
  if (instance && instance != this && !instance->isDestroying()) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
