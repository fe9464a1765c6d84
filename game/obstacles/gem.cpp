/*
 * Pays out a gem on its first touch by the player's layer and counts the taken gems for the
 * report. The collected flag joins the two: OnTriggerEnter sets it, and WriteReport tallies it
 * over the engine's components.
 */
#include "game/obstacles/gem.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/economy/money_manager.h"
#include "game/flow/ui_manager.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"

namespace game {

void Gem::Describe(engine::TypeBuilder<Gem>& t) {
  t.Field("collected", &Gem::collected)
      .State()
      .Field("playerLayer", &Gem::playerLayer)
      .Between(0, 31);
}

void Gem::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->layer() != playerLayer || collected) return;
  // Set before the rewards, so another player collider entering later pays nothing.
  collected = true;
  if (SFXController::instance) SFXController::instance->Collect();
  if (UIManager::instance) UIManager::instance->Score();
  if (MoneyManager::instance) MoneyManager::instance->ChangeMoneyFor(1, "gem");
  if (VibrationController::instance) VibrationController::instance->RigidVibration();
}

void Gem::WriteReport(engine::Report& report) const {
  // Every gem writes the same total, so the report needs no gem in charge.
  long long taken = 0;
  // With three gems of which two are collected, each of the three writes 2.
  for (const engine::Component* c : engine::Engine::Get().components())
    if (const auto* gem = dynamic_cast<const Gem*>(c); gem && gem->collected) ++taken;
  report.Set("game", "gemsTaken", taken);
}

}  // namespace game
