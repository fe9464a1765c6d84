/*
 * Blends the sky's colour for a height from evenly spaced keys, clamping the height to 0..1.
 */
#include "engine/render/sky_gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

namespace engine {

void SkyGradient::Describe(TypeBuilder<SkyGradient>& t) {
  t.Field("colors", &SkyGradient::colors_);
}

Color SkyGradient::Evaluate(float t) const {
  if (colors_.empty()) return Color(0.0f);
  if (colors_.size() == 1) return colors_.front();
  const float scaled = Clamp01(t) * static_cast<float>(colors_.size() - 1);
  // Capped at the last pair: with 3 keys, t = 1 gives scaled 2, i 1 and blend 1.
  const size_t i = std::min(static_cast<size_t>(std::floor(scaled)), colors_.size() - 2);
  return Lerp(colors_[i], colors_[i + 1], scaled - static_cast<float>(i));
}

}  // namespace engine
