/*
 * Switches one armor model on or off by looking up its key in two lists paired by index.
 */
#include "game/obstacles/player_armor_showcase.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void PlayerArmorShowcase::Describe(engine::TypeBuilder<PlayerArmorShowcase>& t) {
  t.Field("armorKeys", &PlayerArmorShowcase::armorKeys)
      .Field("armorParts", &PlayerArmorShowcase::armorParts)
      .Require(
          "armorParts",
          [](const PlayerArmorShowcase& s) { return s.armorParts.size() == s.armorKeys.size(); },
          "needs one model for each key of armorKeys");
}

void PlayerArmorShowcase::SetArmorPart(const std::string& key, bool isDestroyed) {
  for (size_t i = 0; i < armorKeys.size() && i < armorParts.size(); ++i) {
    if (armorKeys[i] != key) continue;
    if (armorParts[i]) armorParts[i]->SetActive(!isDestroyed);
    // The first match ends the search even when its model is null, so a repeated key further on is
    // not reached.
    return;
  }
}

}  // namespace game
