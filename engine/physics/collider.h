#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_material.h"

namespace engine {

class Rigidbody;
namespace internal {
struct ColliderGeometry;
class WorldImpl;
}  // namespace internal

/// The base of every collider: a shape on its object's node, solid or a trigger volume, offset by
/// `center` (in the node's local space, scaled with it). A collider belongs to the nearest
/// Rigidbody on its object or above it; with none it is static. The shape scales with the node.
/// The collision matrix takes the colliders that make up a body's shape on the layer of the
/// body's object, and a static collider (or a trigger riding on a body with solid colliders) on
/// its own object's layer; queries test each collider's own object's layer.
class Collider : public Component {
 public:
  /// A trigger reports entries (OnTriggerEnter) and lets bodies pass.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Offset of the shape from the node, in the node's local space.
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& center);
  /// How it grips and bounces ("physmat:..."); null: the defaults. A body made of several
  /// colliders takes the material of its first solid one.
  PhysicsMaterial* material() const { return material_; }
  void SetMaterial(PhysicsMaterial* material);
  /// The body this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

  /// Colliders one object may hold in scene data: each is its own shape, and many on one body
  /// make every step slow.
  static constexpr int kMostCollidersPerObject = 64;

  /// The shape in the node's local space, before the node's scale (for the physics world).
  virtual void FillGeometry(internal::ColliderGeometry& geometry) const = 0;

 protected:
  template <class T>
  static void DescribeCollider(TypeBuilder<T>& t) {
    t.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("material", &Collider::material_)
        .Limit("colliders", kMostCollidersPerObject, 0);
  }
  /// Subclasses call this when their shape's size changes.
  void ShapeChanged();

  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  PhysicsMaterial* material_ = nullptr;

 private:
  friend class internal::WorldImpl;
  uint64_t handle_ = 0;
};

}  // namespace engine
