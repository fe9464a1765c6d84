#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Pushes the Rigidbody on its object in every physics step while enabled: `force` along the
/// world axes and `relativeForce` along the body's own axes (newtons), `torque` about the world
/// axes (newton-metres).
class ConstantForce : public Component {
 public:
  static void Describe(TypeBuilder<ConstantForce>& t);
  // The setters refuse a value that is not finite (engine/core/check.h).
  Vec3 force() const { return force_; }
  void SetForce(const Vec3& force);
  Vec3 relativeForce() const { return relativeForce_; }
  void SetRelativeForce(const Vec3& force);
  Vec3 torque() const { return torque_; }
  void SetTorque(const Vec3& torque);

  void FixedUpdate() override;

 private:
  Vec3 force_{0.0f};
  Vec3 relativeForce_{0.0f};
  Vec3 torque_{0.0f};
};

}  // namespace engine
