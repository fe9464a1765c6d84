#pragma once
#include "engine/data/registry_fwd.h"
#include "engine/ui/graphic_effect.h"

namespace engine {

/// Draws the graphic on its object four more times under it, shifted by (±x, ±y) of
/// effectDistance.
class Outline : public GraphicEffect {
 public:
  static void Describe(TypeBuilder<Outline>& t);
};

}  // namespace engine
