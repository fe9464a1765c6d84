/*
 * Registers the shadow's colour, distance and alpha switch for data; all three members are
 * inherited.
 */
#include "engine/ui/shadow.h"

#include "engine/data/registry.h"

namespace engine {

void Shadow::Describe(TypeBuilder<Shadow>& t) {
  t.Field("effectColor", &Shadow::effectColor_)
      .Field("effectDistance", &Shadow::effectDistance_)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha_);
}

}  // namespace engine
