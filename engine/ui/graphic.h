#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// Triangles of one element in its own space (canvas units, origin at the pivot, y up), by
/// texture, in drawing order.
struct UiMesh {
  struct Part {
    TextureId texture = 0;
    std::vector<UiVertex> vertices;  // three per triangle
  };
  std::vector<Part> parts;

  /// Appends one rectangle; uvMin is the texture point at `min` (the lower left corner).
  void AddQuad(TextureId texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
  void AddTriangle(TextureId texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
  size_t vertexCount() const;
};

/// Something an interface element draws (an image, a text label). Its colour multiplies what it
/// draws; a raycast target catches the pointer (EventSystem) and hides what lies under it.
/// Needs a RectTransform on its object: one with default values is added at creation when there
/// is none.
class Graphic : public Component {
 public:
  void Awake() override;

  Color color() const { return color_; }
  virtual void SetColor(const Color& color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  RectTransform* rectTransform() const;

  /// Appends what the element draws over `rect` (its rectangle, in its own space), coloured by
  /// color() times `tint`. `pixelsPerUnit` is how many window pixels one canvas unit covers
  /// where it is drawn.
  virtual void BuildMesh(UiMesh& mesh, const UiRect& rect, const Color& tint,
                         float pixelsPerUnit) const = 0;
  /// The same over the element's rectangle as laid out now (none without a RectTransform).
  void BuildMesh(UiMesh& mesh, const Color& tint, float pixelsPerUnit) const;

 protected:
  Color color_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
