#pragma once
#include <string>

#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
}

namespace game {

class ArmorPart;

/// The damage system's record of one armor piece: its key, whether it was lost during the race,
/// the piece itself and its icon in the interface.
struct ArmorPartReference {
  static void Describe(engine::RecordBuilder<ArmorPartReference>& t);

  std::string key;
  bool destroyed = false;
  ArmorPart* armorPart = nullptr;
  engine::Image* armorPartUI = nullptr;
};

}  // namespace game
