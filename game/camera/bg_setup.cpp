/*
 * Registers the fields of one background set-up under the names used in data, declaring a lower
 * bound of zero for both fog distances.
 */
#include "game/camera/bg_setup.h"

#include "engine/data/data.h"

namespace game {

void BGSetup::Describe(engine::RecordBuilder<BGSetup>& t) {
  t.Field("environment", &BGSetup::environment)
      .Field("enableFog", &BGSetup::enableFog)
      .Field("fogColor", &BGSetup::fogColor)
      .Field("fogStart", &BGSetup::fogStart)
      .AtLeast(0)
      .Field("fogEnd", &BGSetup::fogEnd)
      .AtLeast(0)
      .Field("backgroundColor", &BGSetup::backgroundColor);
}

}  // namespace game
