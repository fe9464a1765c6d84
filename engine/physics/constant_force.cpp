#include "engine/physics/constant_force.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void ConstantForce::Describe(TypeBuilder<ConstantForce>& t) {
  t.Field("force", &ConstantForce::force_)
      .Field("relativeForce", &ConstantForce::relativeForce_)
      .Field("torque", &ConstantForce::torque_);
}

namespace {
std::string Who(const ConstantForce& c) {
  return c.gameObject() ? c.gameObject()->name() : std::string();
}
}  // namespace

void ConstantForce::SetForce(const Vec3& force) {
  ENGINE_CHECK_FINITE("ConstantForce.SetForce", Who(*this), force);
  force_ = force;
}

void ConstantForce::SetRelativeForce(const Vec3& force) {
  ENGINE_CHECK_FINITE("ConstantForce.SetRelativeForce", Who(*this), force);
  relativeForce_ = force;
}

void ConstantForce::SetTorque(const Vec3& torque) {
  ENGINE_CHECK_FINITE("ConstantForce.SetTorque", Who(*this), torque);
  torque_ = torque;
}

void ConstantForce::FixedUpdate() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb || !rb->isActiveAndEnabled()) return;
  // Without a relative force the node's rotation is not read: reading it after a step's
  // write-back brings the node's world pose up to date for nothing.
  const Vec3 push =
      relativeForce_ == Vec3(0.0f) ? force_ : force_ + node().rotation() * relativeForce_;
  if (push != Vec3(0.0f)) rb->AddForce(push);
  if (torque_ != Vec3(0.0f)) rb->AddTorque(torque_);
}

}  // namespace engine
