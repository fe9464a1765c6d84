/*
 * Forwards a collider's life cycle and edits to the current physics world. Enabling adds it and
 * disabling removes it; each call is skipped when there is no world, and edits still stay in the
 * fields.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(PhysicsMaterial* material) {
  if (material_ == material) return;
  material_ = material;
  // A material swap has its own notification, apart from the one for shape changes.
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->MaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // With no world or a zero handle the world is not asked, and the object's hierarchy is searched
  // instead.
  if (internal::WorldImpl* world = internal::CurrentWorld(); world && handle_)
    return world->AttachedRigidbody(*this);
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->ColliderChanged(*this);
}

}  // namespace engine
