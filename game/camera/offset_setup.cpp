/*
 * Registers the six floats of a camera set-up by name, three for the offset and three for the
 * rotation, as fields of one data record.
 */
#include "game/camera/offset_setup.h"

#include "engine/data/data.h"

namespace game {

void OffsetSetup::Describe(engine::RecordBuilder<OffsetSetup>& t) {
  t.Field("xOffset", &OffsetSetup::xOffset)
      .Field("yOffset", &OffsetSetup::yOffset)
      .Field("zOffset", &OffsetSetup::zOffset)
      .Field("xRotationOffset", &OffsetSetup::xRotationOffset)
      .Field("yRotationOffset", &OffsetSetup::yRotationOffset)
      .Field("zRotationOffset", &OffsetSetup::zRotationOffset);
}

}  // namespace game
