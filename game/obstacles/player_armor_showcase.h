#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
}

namespace game {

/// The model of the player shown on a win, wearing the armor pieces that survived the race.
class PlayerArmorShowcase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PlayerArmorShowcase>& t);

  /// Shows the model of the piece `key` when it is not destroyed and hides it when it is; a key
  /// the showcase does not know changes nothing.
  void SetArmorPart(const std::string& key, bool isDestroyed);

 private:
  std::vector<std::string> armorKeys;
  std::vector<engine::GameObject*> armorParts;  // armorParts[i] is the model of armorKeys[i]
};

}  // namespace game
