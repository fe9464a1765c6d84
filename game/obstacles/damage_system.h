#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/obstacles/armor_part_reference.h"

namespace engine {
class Animator;
}

namespace game {

class PlayerArmorShowcase;

/// The scene's armor bookkeeping: one record per piece. A piece lost during the race recolours
/// its icon, sets "Damaged" on the damage indicator and the dummy figure with a haptic pulse, and
/// the last one starts the delayed game over; on a win the showcase wears what is left.
class DamageSystem : public engine::Component {
 public:
  static inline engine::Single<DamageSystem> instance;
  static void Describe(engine::TypeBuilder<DamageSystem>& t);
  ~DamageSystem() override;

  void Awake() override;
  /// Listens to the win event and hides the showcase.
  void Start() override;

  /// Records the loss of the piece with this key (only while racing); a key with no record
  /// counts against the first record.
  void DestroyPart(const std::string& key);
  /// The pieces whose records are not destroyed.
  int PartsLeft() const;

  void WriteReport(engine::Report& report) const override;

 private:
  void CheckForGameOver();
  void WinEventTrigger();

  engine::Color UINormalColor{1.0f};
  engine::Color UIDamagedColor{1.0f};
  std::vector<ArmorPartReference> armorParts;
  engine::Animator* damageIndicatorAnimator = nullptr;
  engine::Animator* dummyAnimator = nullptr;
  PlayerArmorShowcase* playerArmorShowcase = nullptr;
};

}  // namespace game
