/*
 * Adds the configured force and torque to the sibling Rigidbody in each fixed step, doing nothing
 * if it is missing or inactive.
 */
#include "engine/physics/constant_force.h"

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void ConstantForce::Describe(TypeBuilder<ConstantForce>& t) {
  t.Field("force", &ConstantForce::force_)
      .Field("relativeForce", &ConstantForce::relativeForce_)
      .Field("torque", &ConstantForce::torque_);
}

void ConstantForce::FixedUpdate() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb || !rb->isActiveAndEnabled()) return;
  // The rotation turns relativeForce_ into world axes so both forces can be summed.
  const Vec3 push = force_ + node().rotation() * relativeForce_;
  if (push != Vec3(0.0f)) rb->AddForce(push);
  if (torque_ != Vec3(0.0f)) rb->AddTorque(torque_);
}

}  // namespace engine
