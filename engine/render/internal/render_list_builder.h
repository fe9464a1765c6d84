#pragma once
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
  struct TransparentMesh {
    PrimitiveMesh mesh;
    TextureId texture;
    MeshInstance instance;
  };
  std::vector<int> slotOf_;  // batch index by texture slot x mesh, rebuilt each frame
  std::vector<TransparentMesh> pendingTransparent_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
