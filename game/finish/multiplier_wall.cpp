/*
 * Holds the one multiplier that the run's win pays. A section passes its value to Hit, the first
 * call stores and locks it, and GameManager::Win later reads it through `instance`. Awake
 * publishes the wall in play and the destructor withdraws it.
 */
#include "game/finish/multiplier_wall.h"

#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/services/sfx_controller.h"

namespace game {

void MultiplierWall::Describe(engine::TypeBuilder<MultiplierWall>& t) {
  t.Field("hit", &MultiplierWall::hit)
      .State()
      .Field("multiplier", &MultiplierWall::multiplier)
      .State()
      .Action("Hit", &MultiplierWall::Hit);
}

MultiplierWall::~MultiplierWall() {
  // The test keeps a wall that is destroyed late from clearing the pointer of another wall that
  // woke after it.
  if (instance == this) instance = nullptr;
}

void MultiplierWall::Awake() { instance = this; }

void MultiplierWall::Hit(int sectionMultiplier) {
  if (hit) return;
  multiplier = sectionMultiplier;
  hit = true;
  engine::Debug::Log("Multiplier x" + std::to_string(multiplier));
  if (SFXController::instance) SFXController::instance->Win();
}

void MultiplierWall::WriteReport(engine::Report& report) const {
  // Only the picked set-up's wall is in play; the others were never woken.
  if (instance != this) return;
  report.Set("game", "multiplierWallHit", hit);
  report.Set("game", "multiplier", static_cast<long long>(multiplier));
}

}  // namespace game
