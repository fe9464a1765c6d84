#include "engine/render/render_surface.h"

namespace engine {
namespace {
RenderSurface* g_current = nullptr;
}

RenderSurface* RenderSurface::current() { return g_current; }
void RenderSurface::SetCurrent(RenderSurface* surface) { g_current = surface; }

}  // namespace engine
