/*
 * Keeps a chosen level through a scene reload by handing each new checker to KeepFirstAcrossLoads,
 * which works on the shared instance pointer.
 */
#include "game/flow/to_load_level_checker.h"

#include "engine/data/data.h"
#include "game/keep_first_across_loads.h"

namespace game {

void ToLoadLevelChecker::Describe(engine::TypeBuilder<ToLoadLevelChecker>& t) {
  t.Field("loadLevelSet", &ToLoadLevelChecker::loadLevelSet)
      .State()
      .Field("toLoad", &ToLoadLevelChecker::toLoad)
      .State();
}

ToLoadLevelChecker::~ToLoadLevelChecker() {
  // A surplus checker being destroyed must leave the pointer to the kept one alone.
  if (instance == this) instance = nullptr;
}

void ToLoadLevelChecker::Awake() { KeepFirstAcrossLoads(instance, this); }

}  // namespace game
