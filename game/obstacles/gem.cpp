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
  t.Needs<SFXController>()
      .Needs<UIManager>()
      .Needs<MoneyManager>()
      .Needs<VibrationController>()
      .Field("collected", &Gem::collected)
      .State()
      .Field("playerLayer", &Gem::playerLayer)
      .Between(0, 31);
}

void Gem::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->layer() != playerLayer || collected) return;
  collected = true;
  SFXController::instance.With([](SFXController& sfx) { sfx.Collect(); });
  UIManager::instance.With([](UIManager& ui) { ui.Score(); });
  MoneyManager::instance.With([](MoneyManager& money) { money.ChangeMoneyFor(1, "gem"); });
  VibrationController::instance.With([](VibrationController& v) { v.RigidVibration(); });
}

void Gem::WriteReport(engine::Report& report) const {
  // Every gem writes the same total, so the report needs no gem in charge.
  long long taken = 0;
  for (const engine::Component* c : engine::Engine::Get().components())
    if (const auto* gem = dynamic_cast<const Gem*>(c); gem && gem->collected) ++taken;
  report.Set("game", "gemsTaken", taken);
}

}  // namespace game
