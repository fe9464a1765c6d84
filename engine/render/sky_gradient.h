#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Paints the sky behind the scene with a vertical gradient, when it sits on the camera that
/// draws. "colors" are keys from the top of the frame to the bottom, evenly spaced; the colour
/// between two keys blends them. One key paints one colour; none leaves the camera's background.
class SkyGradient : public Component {
 public:
  static void Describe(TypeBuilder<SkyGradient>& t);

  const std::vector<Color>& colors() const { return colors_; }
  /// Replaces the keys (top first).
  void SetColors(const std::vector<Color>& colors) { colors_ = colors; }
  /// The colour at height `t` of the frame, 0 the top and 1 the bottom.
  Color Evaluate(float t) const;

 private:
  std::vector<Color> colors_{{0.33f, 0.55f, 0.85f, 1.0f}, {0.85f, 0.9f, 0.97f, 1.0f}};
};

}  // namespace engine
