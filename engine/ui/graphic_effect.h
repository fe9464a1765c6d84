#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// What the interface's drawn effects (Shadow, Outline) share: the colour of their copies of the
/// graphic (its alpha times the graphic's when useGraphicAlpha) and their shift in canvas units
/// (x right, y up). Switched with the component's SetEnabled.
class GraphicEffect : public Component {
 public:
  Color effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color) { effectColor_ = color; }
  Vec2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vec2 distance) { effectDistance_ = distance; }
  bool useGraphicAlpha() const { return useGraphicAlpha_; }

 protected:
  Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 effectDistance_{1.0f, -1.0f};
  bool useGraphicAlpha_ = true;
};

}  // namespace engine
