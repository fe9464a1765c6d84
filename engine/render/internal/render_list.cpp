/*
 * Empties a frame's draw list for reuse and counts what it holds.
 */
#include "engine/render/internal/render_list.h"

namespace engine {

void RenderList::Clear() {
  frame = FrameSetup{};
  opaque.clear();
  transparentMeshes.clear();
  quads.clear();
  transparent.clear();
  culled = 0;
}

size_t RenderList::DrawCalls() const {
  // Several sky keys still count as one: a sky, 3 opaque batches and 2 transparent items give 6.
  return (frame.sky.empty() ? 0 : 1) + opaque.size() + transparent.size();
}

size_t RenderList::MeshInstances() const {
  size_t n = 0;
  for (const MeshBatch& b : opaque) n += b.instances.size();
  for (const MeshBatch& b : transparentMeshes) n += b.instances.size();
  return n;
}

}  // namespace engine
