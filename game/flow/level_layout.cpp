/*
 * Registers a layout's finish distance, with zero as its lower bound, and its bot skills as data
 * fields.
 */
#include "game/flow/level_layout.h"

#include "engine/data/data.h"

namespace game {

void LevelLayout::Describe(engine::TypeBuilder<LevelLayout>& t) {
  t.Field("finishZ", &LevelLayout::finishZ)
      .AtLeast(0.0)
      .Field("botSkills", &LevelLayout::botSkills);
}

}  // namespace game
