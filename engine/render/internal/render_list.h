#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_draw.h"

namespace engine {

/// What one frame looks like from its camera, independent of the graphics API.
struct FrameSetup {
  int width = 1;
  int height = 1;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Vec3 cameraForward{0.0f, 0.0f, 1.0f};
  /// Cleared to this where no sky is painted.
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// Sky keys, top of the frame first (empty: no sky).
  std::vector<Color> sky;
  /// Direction the light travels (unit), its colour x intensity, and the ambient light.
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};
  Color lightColor{0.0f};
  Color ambient{1.0f};
  bool fog = false;
  Color fogColor{0.5f};
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
};

/// One object of a mesh batch: where it stands and how its material colours it.
struct MeshInstance {
  Mat4 model{1.0f};                          // object to world
  Color color{1.0f};                         // the material's colour
  Vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // the material's texture scale (xy) and offset (zw)
};

/// Many objects with one mesh and one texture: one instanced draw call. Each object brings its
/// material's colour and texture offset, so materials that differ only in those share a batch.
struct MeshBatch {
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  TextureId texture = 0;
  std::vector<MeshInstance> instances;
};

/// A corner of a camera-facing or flat picture (particles, trails, sprites, world text), in
/// world space.
struct QuadVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color color{1.0f};
};

/// Triangles with one texture and blend mode: one draw call.
struct QuadBatch {
  TextureId texture = 0;
  bool additive = false;
  std::vector<QuadVertex> vertices;  // three per triangle
};

/// One entry of the transparent pass, drawn in order (farthest first).
struct TransparentItem {
  enum class Kind { Mesh, Quads };
  Kind kind = Kind::Mesh;
  size_t index = 0;  // into RenderList::transparentMeshes or RenderList::quads
  float distance = 0.0f;
};

/// A frame ready to draw: the sky, the opaque batches (any order), then the transparent items
/// back to front.
struct RenderList {
  FrameSetup frame;
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparentMeshes;
  std::vector<QuadBatch> quads;  // some left empty, merged into a neighbour
  std::vector<TransparentItem> transparent;
  /// Objects left out because they were outside the camera's view.
  size_t culled = 0;

  void Clear();
  /// Draw calls this list takes: the sky, each batch and each transparent item.
  size_t DrawCalls() const;
  /// Objects drawn by the mesh batches.
  size_t MeshInstances() const;
};

}  // namespace engine
