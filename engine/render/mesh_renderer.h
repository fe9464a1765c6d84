#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry_fwd.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

/// Draws a primitive mesh at its node with a shared material. Fields: "mesh" (a primitive's
/// name: "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad") and "material" ("mat:...";
/// none draws plain white). Renderers with the same mesh and material are drawn together in one
/// instanced draw call.
class MeshRenderer : public Component {
 public:
  static void Describe(TypeBuilder<MeshRenderer>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  PrimitiveMesh mesh() const { return primitive_; }
  void SetMesh(PrimitiveMesh mesh);
  /// The shared material (changing it changes every renderer that uses it); may be null.
  Material* material() const { return material_; }
  void SetMaterial(Material* material) { material_ = material; }

  /// Every enabled renderer on an active object (in no fixed order).
  static const std::vector<MeshRenderer*>& all();

 private:
  std::string meshName_ = "Box";
  Material* material_ = nullptr;
  PrimitiveMesh primitive_ = PrimitiveMesh::Box;
  size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
