/*
 * Holds the current surface as a plain pointer without owning it, and computes the centred area
 * for a widest allowed aspect.
 */
#include "engine/render/render_surface.h"

namespace engine {
namespace {
RenderSurface* g_current = nullptr;
}

RenderSurface* RenderSurface::current() { return g_current; }
void RenderSurface::SetCurrent(RenderSurface* surface) { g_current = surface; }

ViewportRect FitToAspect(int width, int height, float maxAspect) {
  if (maxAspect <= 0.0f || height <= 0 || width <= static_cast<int>(height * maxAspect + 0.5f))
    return {0, 0, width, height};
  // Rounded to the nearest pixel: 1920 x 1080 with 0.5625 gives a width of 608 at x = 656.
  const int fitted = static_cast<int>(height * maxAspect + 0.5f);
  return {(width - fitted) / 2, 0, fitted, height};
}

}  // namespace engine
