#include "engine/ui/ui_system.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/render_surface.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/internal/ui_layout.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/outline.h"
#include "engine/ui/shadow.h"

namespace engine {
namespace {
UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          a.color + (b.color - a.color) * t};
}

// Cuts a triangle to the clip box (one side after the other) and appends what is left as a
// fan of triangles. Texture coordinates and colours stay linear across the cut.
void ClipTriangle(const UiVertex* tri, const UiClip& clip, std::vector<UiVertex>& out) {
  std::vector<UiVertex> poly(tri, tri + 3), next;
  // Sides 0 and 1 are the minimum x and y, sides 2 and 3 the maximum x and y. A triangle wholly
  // outside one side empties the polygon and ends the loop.
  for (int side = 0; side < 4 && !poly.empty(); ++side) {
    const int axis = side % 2;
    const bool keepAbove = side < 2;  // min sides keep what is above, max sides what is below
    const float edge = keepAbove ? clip.min[axis] : clip.max[axis];
    const auto inside = [&](const UiVertex& v) {
      return keepAbove ? v.position[axis] >= edge : v.position[axis] <= edge;
    };
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const UiVertex& a = poly[i];
      const UiVertex& b = poly[(i + 1) % poly.size()];
      if (inside(a)) next.push_back(a);
      // The two ends lie on different sides of the edge, so the divisor can't be zero. With the
      // edge at 10, a at 4 and b at 16, t is 6 / 12 = 0.5.
      if (inside(a) != inside(b))
        next.push_back(
            Mix(a, b, (edge - a.position[axis]) / (b.position[axis] - a.position[axis])));
    }
    poly.swap(next);
  }
  // A polygon of n corners gives n - 2 triangles: cutting off one corner leaves four corners and
  // so two triangles. Fewer than three corners give none.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    out.push_back(poly[0]);
    out.push_back(poly[i]);
    out.push_back(poly[i + 1]);
  }
}

void Submit(const UiMesh& mesh, const PlacedGraphic& placed, Vec2 offset, const Color* recolor) {
  std::vector<UiVertex> window, clipped;
  for (const UiMesh::Part& part : mesh.parts) {
    window.clear();
    window.reserve(part.vertices.size());
    for (UiVertex v : part.vertices) {
      // The offset is added before the conversion, so effect distances scale with the canvas.
      // Clipping comes after it, because the clip box is compared with window positions.
      v.position = placed.frame.ToWindow(v.position + offset);
      // The effect replaces red, green and blue but multiplies alpha: an effect alpha of 0.5 on a
      // vertex alpha of 0.5 gives 0.25.
      if (recolor) v.color = Color(Vec3(*recolor), recolor->a * v.color.a);
      window.push_back(v);
    }
    if (placed.clip.active) {
      clipped.clear();
      for (size_t i = 0; i + 2 < window.size(); i += 3)
        ClipTriangle(&window[i], placed.clip, clipped);
      window.swap(clipped);
    }
    UiDrawList::AddTriangles(part.texture, window.data(), window.size());
  }
}

// The graphic's triangles in one effect colour, alpha kept from the graphic or made whole.
UiMesh Recoloured(const UiMesh& mesh, bool useGraphicAlpha) {
  // Only alpha is settled here; Submit puts in the effect's colour. The work is done on a copy
  // because DrawGraphic still needs the original mesh for the face.
  UiMesh copy = mesh;
  if (!useGraphicAlpha)
    for (UiMesh::Part& part : copy.parts)
      for (UiVertex& v : part.vertices) v.color.a = 1.0f;
  return copy;
}

void DrawGraphic(const PlacedGraphic& placed) {
  const Graphic& g = *placed.graphic;
  const Button* button = g.GetComponent<Button>();
  const Color tint = button ? button->currentTint() : Color(1.0f);
  UiMesh mesh;
  g.BuildMesh(mesh, placed.frame.rect(), tint, placed.frame.pixelsPerUnit());
  if (mesh.parts.empty()) return;
  // The outline's four copies, or the graphic alone when it has none: the shadow takes this
  // shape too, so that an outlined text casts the shadow of its outline.
  std::vector<Vec2> outlineOffsets{Vec2(0.0f)};
  const Outline* outline = g.GetComponent<Outline>();
  if (outline && outline->enabled()) {
    // A distance of (2, -1) gives the offsets (2, -1), (2, 1), (-2, -1) and (-2, 1), one for each
    // diagonal.
    const Vec2 d = outline->effectDistance();
    outlineOffsets = {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)};
  }
  if (const Shadow* shadow = g.GetComponent<Shadow>(); shadow && shadow->enabled()) {
    const UiMesh copy = Recoloured(mesh, shadow->useGraphicAlpha());
    const Color effect = shadow->effectColor();
    for (const Vec2 offset : outlineOffsets)
      Submit(copy, placed, offset + shadow->effectDistance(), &effect);
  }
  if (outline && outline->enabled()) {
    const UiMesh copy = Recoloured(mesh, outline->useGraphicAlpha());
    const Color effect = outline->effectColor();
    for (const Vec2 offset : outlineOffsets) Submit(copy, placed, offset, &effect);
  }
  // Submitted after the shadow and outline copies so that the face, in its own colours, covers
  // them.
  Submit(mesh, placed, Vec2(0.0f), nullptr);
}
}  // namespace

void UiSystem::InterfaceInput() {
  // Canvases are placed before the pointer is handled, so that presses are tested against this
  // frame's layout.
  for (Canvas* canvas : Canvas::DrawOrder()) canvas->DriveNode();
  EventSystem::ProcessInput();
  if (Input::GetKeyDown(Key::Escape)) ModalPanel::Back();
}

void UiSystem::SetFillOnDemand(bool onDemand) {
  fillOnDemand_ = onDemand;
  // An empty function takes the callback away again; otherwise turning the mode off would leave
  // both the callback and the per-frame fill drawing.
  UiDrawList::FillOnDemand(onDemand ? &UiSystem::DrawInterface : std::function<void()>());
}

void UiSystem::FillInterfaceDrawLists() {
  if (fillOnDemand_) return;
  // A frame the surface will not show (one the page runs before the one the browser paints)
  // makes its triangles only if they are read, as a run that draws nothing does.
  const RenderSurface* surface = RenderSurface::current();
  if (surface && !surface->canDraw()) {
    UiDrawList::FillOnDemand(&UiSystem::DrawInterface);
    return;
  }
  UiDrawList::FillOnDemand({});
  DrawInterface();
}

void UiSystem::SceneUnloaded() { EventSystem::Reset(); }

void UiSystem::DrawInterface() {
  for (const PlacedGraphic& placed : UiLayout::VisibleGraphics()) DrawGraphic(placed);
}

void UiSystem::WriteReport(Report& report) const {
  report.Set("ui", "canvases", static_cast<long long>(Canvas::DrawOrder().size()));
  report.Set("ui", "clicks", static_cast<long long>(EventSystem::clickCount()));
}

}  // namespace engine
