#pragma once
#include "engine/data/registry_fwd.h"
#include "engine/ui/graphic_effect.h"

namespace engine {

/// Draws the graphic on its object once more under it, shifted by effectDistance. Under a
/// graphic that also has an Outline, the shadow has the outlined shape.
class Shadow : public GraphicEffect {
 public:
  static void Describe(TypeBuilder<Shadow>& t);
};

}  // namespace engine
