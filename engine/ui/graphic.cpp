/*
 * Collects the triangles of interface elements, grouped by texture in drawing order, and ties a
 * graphic to the RectTransform whose rectangle it draws over.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiMesh::AddQuad(TextureId texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  const UiVertex a{min, uvMin, color};
  const UiVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const UiVertex c{max, uvMax, color};
  const UiVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  // Both triangles share the diagonal from min to max, so a quad adds six vertices.
  AddTriangle(texture, a, b, c);
  AddTriangle(texture, a, c, d);
}

void UiMesh::AddTriangle(TextureId texture, const UiVertex& a, const UiVertex& b,
                         const UiVertex& c) {
  // Only the last part is compared, which keeps the drawing order: textures A, B, A make three
  // parts, not two.
  if (parts.empty() || parts.back().texture != texture) parts.push_back({texture, {}});
  auto& v = parts.back().vertices;
  v.push_back(a);
  v.push_back(b);
  v.push_back(c);
}

size_t UiMesh::vertexCount() const {
  size_t n = 0;
  for (const Part& p : parts) n += p.vertices.size();
  return n;
}

void Graphic::Awake() {
  // An existing RectTransform keeps its values.
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::BuildMesh(UiMesh& mesh, const Color& tint, float pixelsPerUnit) const {
  if (const RectTransform* rt = rectTransform()) BuildMesh(mesh, rt->rect(), tint, pixelsPerUnit);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
