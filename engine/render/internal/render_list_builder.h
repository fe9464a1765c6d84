#pragma once
#include <utility>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/internal/render_list.h"

namespace engine {

class Camera;

/// Builds render lists from the live renderers (MeshRenderer, ParticleSystem, TrailRenderer,
/// SpriteRenderer, WorldText) as seen from a camera. Plain C++: runs headless.
class RenderListBuilder {
 public:
  /// Fills `out` for `camera` drawing a `width` x `height` frame. Opaque objects with the same
  /// mesh and texture share a batch; objects outside the view are left out; transparent
  /// objects are sorted farthest first, neighbours that draw alike merged.
  void Build(const Camera& camera, int width, int height, RenderList& out);

 private:
  void SetUpFrame(const Camera& camera, int width, int height, RenderList& out);
  void AddMeshes(RenderList& out);
  void AddParticles(RenderList& out);
  void AddTrails(RenderList& out);
  void AddSprites(RenderList& out);
  void AddWorldTexts(RenderList& out);
  void OrderTransparent(RenderList& out);
  static float DistanceTo(const RenderList& out, const Vec3& point);

  // A transparent thing waiting for the farthest-first pass.
  struct Entry {
    float distance;
    TransparentItem::Kind kind;
    size_t index;
  };
  struct TransparentMesh {
    PrimitiveMesh mesh;
    TextureId texture;
    MeshInstance instance;
  };
  std::vector<int> slotOf_;  // batch index by texture slot x mesh, rebuilt each frame
  std::vector<TransparentMesh> pendingTransparent_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Entry> order_;
  std::vector<std::pair<float, size_t>> byDistance_;  // a particle system's, farthest first
  Vec3 cameraRight_{1.0f, 0.0f, 0.0f};
  Vec3 cameraUp_{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
