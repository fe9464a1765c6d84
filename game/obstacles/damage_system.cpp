/*
 * Keeps the armor records and turns losses into feedback and, in the end, a game over. ArmorPart
 * calls DestroyPart with its key; that marks a record, recounts what is left and triggers the
 * animators and vibration. The win event later copies the same records onto the showcase.
 */
#include "game/obstacles/damage_system.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/obstacles/armor_part.h"
#include "game/obstacles/player_armor_showcase.h"
#include "game/services/vibration_controller.h"

namespace game {

void DamageSystem::Describe(engine::TypeBuilder<DamageSystem>& t) {
  t.Field("UINormalColor", &DamageSystem::UINormalColor)
      .Field("UIDamagedColor", &DamageSystem::UIDamagedColor)
      .Field("armorParts", &DamageSystem::armorParts)
      .Field("damageIndicatorAnimator", &DamageSystem::damageIndicatorAnimator)
      .Field("dummyAnimator", &DamageSystem::dummyAnimator)
      .Field("playerArmorShowcase", &DamageSystem::playerArmorShowcase)
      .Require(
          "armorParts", [](const DamageSystem& d) { return !d.armorParts.empty(); },
          "needs one record for each armor piece (the list is empty)");
}

DamageSystem::~DamageSystem() {
  // Clears the pointer only if it is still this object's, so a newer DamageSystem that has taken
  // over stays published.
  if (instance == this) instance = nullptr;
}

void DamageSystem::Awake() { instance = this; }

void DamageSystem::Start() {
  if (GameManager::instance) {
    // The listener may outlive this component, so it holds a weak handle and does nothing once the
    // component is gone.
    engine::Weak<DamageSystem> self(this);
    GameManager::instance->GetWinEvent().AddListener([self] {
      if (DamageSystem* d = self.alive()) d->WinEventTrigger();
    });
  }
  if (playerArmorShowcase) playerArmorShowcase->gameObject()->SetActive(false);
}

void DamageSystem::DestroyPart(const std::string& key) {
  if (!GameplayLoop::instance || GameplayLoop::instance->GetGameplayState() != GameplayState::Game)
    return;
  // Must come before the fallback below, which dereferences begin().
  if (armorParts.empty()) return;
  auto found = std::find_if(armorParts.begin(), armorParts.end(),
                            [&key](const ArmorPartReference& r) { return r.key == key; });
  if (found == armorParts.end()) {
    engine::Debug::Warn("game", "DamageSystem: no armor record has the key \"" + key +
                                    "\"; the first record takes the loss");
    found = armorParts.begin();
  }
  if (found->armorPartUI) found->armorPartUI->SetColor(UIDamagedColor);
  found->destroyed = true;
  // Runs after the flag is set, since it recounts the records: with one piece left, that loss
  // brings the count to 0 and starts the 0.5 s delay. Repeating a key that is already lost does
  // not lower the count.
  CheckForGameOver();
  if (damageIndicatorAnimator) damageIndicatorAnimator->SetTrigger("Damaged");
  if (dummyAnimator) dummyAnimator->SetTrigger("Damaged");
  if (VibrationController::instance) VibrationController::instance->MediumVibration();
}

int DamageSystem::PartsLeft() const {
  return static_cast<int>(std::count_if(armorParts.begin(), armorParts.end(),
                                        [](const ArmorPartReference& r) { return !r.destroyed; }));
}

void DamageSystem::CheckForGameOver() {
  if (PartsLeft() == 0 && GameManager::instance)
    GameManager::instance->DelayGameOverFor(0.5f, "All armor lost");
}

void DamageSystem::WinEventTrigger() {
  if (!playerArmorShowcase) return;
  playerArmorShowcase->gameObject()->SetActive(true);
  // Reads the records, not the pieces, so armor knocked off outside the race still shows as worn.
  for (const ArmorPartReference& r : armorParts)
    playerArmorShowcase->SetArmorPart(r.key, r.destroyed);
}

void DamageSystem::WriteReport(engine::Report& report) const {
  report.Set("game", "armorPartsLeft", static_cast<long long>(PartsLeft()));
  report.Set("game", "armorLeft", static_cast<long long>(PartsLeft()));
}

}  // namespace game
