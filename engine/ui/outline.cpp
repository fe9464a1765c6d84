/*
 * Registers three effect fields under their data names; the members themselves are inherited, not
 * declared in Outline.
 */
#include "engine/ui/outline.h"

#include "engine/data/registry.h"

namespace engine {

void Outline::Describe(TypeBuilder<Outline>& t) {
  t.Field("effectColor", &Outline::effectColor_)
      .Field("effectDistance", &Outline::effectDistance_)
      .Field("useGraphicAlpha", &Outline::useGraphicAlpha_);
}

}  // namespace engine
