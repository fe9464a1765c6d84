/*
 * Tracks enabled renderers in a shared list and keeps each one's mesh name and enum value in step.
 * The name is the described field; Awake turns it into the enum value that mesh() returns.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/debug.h"
#include "engine/core/run_state.h"
#include "engine/data/registry.h"
#include "engine/render/internal/live_list.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& Renderers() { return RunList<MeshRenderer>(); }
}  // namespace

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::meshName_).Field("material", &MeshRenderer::material_);
}

void MeshRenderer::Awake() {
  if (!PrimitiveMeshFromName(meshName_, primitive_)) {
    Debug::Warn("render",
                "MeshRenderer on \"" + gameObject()->name() + "\": unknown mesh \"" + meshName_ +
                    "\" (known: Box, Sphere, Capsule, Cylinder, Plane, Quad); drawn as a Box");
    // Both forms are replaced, so the field no longer holds the unknown name.
    primitive_ = PrimitiveMesh::Box;
    meshName_ = "Box";
  }
}

void MeshRenderer::OnEnable() { detail::ListAdd(Renderers(), this, listIndex_); }

void MeshRenderer::OnDisable() {
  // The lambda lets the list helper reach the stored index of whichever renderer it is given, not
  // just this one's.
  detail::ListRemove(Renderers(), listIndex_,
                     [](MeshRenderer* r) -> size_t& { return r->listIndex_; });
}

void MeshRenderer::SetMesh(PrimitiveMesh mesh) {
  primitive_ = mesh;
  meshName_ = PrimitiveMeshName(mesh);
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Renderers(); }

}  // namespace engine
