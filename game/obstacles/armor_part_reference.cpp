/*
 * Describes one armor record to the data layer, with the destroyed flag marked as state and the
 * key, piece and icon as ordinary fields.
 */
#include "game/obstacles/armor_part_reference.h"

#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/obstacles/armor_part.h"

namespace game {

void ArmorPartReference::Describe(engine::RecordBuilder<ArmorPartReference>& t) {
  t.Field("key", &ArmorPartReference::key)
      .Field("destroyed", &ArmorPartReference::destroyed)
      .State()
      .Field("armorPart", &ArmorPartReference::armorPart)
      .Field("armorPartUI", &ArmorPartReference::armorPartUI);
}

}  // namespace game
