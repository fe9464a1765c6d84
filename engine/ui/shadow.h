#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Draws the graphic on its object once more under it, shifted by effectDistance canvas units
/// (x right, y up) in effectColor (its alpha times the graphic's when useGraphicAlpha). Under a
/// graphic that also has an Outline, the shadow has the outlined shape. Switched with the
/// component's SetEnabled.
class Shadow : public Component {
 public:
  static void Describe(TypeBuilder<Shadow>& t);

  Color effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color) { effectColor_ = color; }
  Vec2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vec2 distance) { effectDistance_ = distance; }
  bool useGraphicAlpha() const { return useGraphicAlpha_; }

 private:
  Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 effectDistance_{1.0f, -1.0f};
  bool useGraphicAlpha_ = true;
};

}  // namespace engine
