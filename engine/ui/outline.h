#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Draws the graphic on its object four more times under it, shifted by (±x, ±y) canvas units
/// in effectColor (its alpha times the graphic's when useGraphicAlpha). Switched with the
/// component's SetEnabled.
class Outline : public Component {
 public:
  static void Describe(TypeBuilder<Outline>& t);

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
