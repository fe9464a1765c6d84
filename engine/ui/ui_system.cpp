#include "engine/ui/ui_system.h"

#include "engine/core/game_object.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_layout.h"

namespace engine {
namespace {
void Submit(const UiMesh& mesh, const UiFrame& frame, Vec2 offset, const Color* recolor) {
  std::vector<UiVertex> window;
  for (const UiMesh::Part& part : mesh.parts) {
    window.clear();
    window.reserve(part.vertices.size());
    for (UiVertex v : part.vertices) {
      v.position = frame.ToWindow(v.position + offset);
      if (recolor) v.color = Color(Vec3(*recolor), recolor->a * v.color.a);
      window.push_back(v);
    }
    UiDrawList::AddTriangles(part.texture, window.data(), window.size());
  }
}

void Draw(const PlacedGraphic& placed) {
  const Graphic& g = *placed.graphic;
  const Button* button = g.GetComponent<Button>();
  const Color tint = button ? button->currentTint() : Color(1.0f);
  UiMesh mesh;
  g.BuildMesh(mesh, tint, placed.frame.pixelsPerUnit());
  if (mesh.parts.empty()) return;
  if (const Outline* outline = g.GetComponent<Outline>(); outline && outline->enabled()) {
    const Vec2 d = outline->effectDistance();
    Color effect = outline->effectColor();
    UiMesh shadow = mesh;
    if (!outline->useGraphicAlpha())
      for (UiMesh::Part& part : shadow.parts)
        for (UiVertex& v : part.vertices) v.color.a = 1.0f;
    for (const Vec2 offset : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)})
      Submit(shadow, placed.frame, offset, &effect);
  }
  Submit(mesh, placed.frame, Vec2(0.0f), nullptr);
}
}  // namespace

void UiSystem::BeginFrame() {
  for (Canvas* canvas : Canvas::DrawOrder()) canvas->DriveNode();
  EventSystem::ProcessInput();
}

void UiSystem::CameraEffects() { DrawInterface(); }

void UiSystem::SceneUnloaded() { EventSystem::Reset(); }

void UiSystem::DrawInterface() {
  for (const PlacedGraphic& placed : UiLayout::VisibleGraphics()) Draw(placed);
}

void UiSystem::WriteReport(Report& report) const {
  report.Set("ui", "canvases", static_cast<long long>(Canvas::DrawOrder().size()));
  report.Set("ui", "clicks", static_cast<long long>(EventSystem::clickCount()));
}

}  // namespace engine
