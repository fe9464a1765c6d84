/*
 * Stores the hinge limits in degrees, reports changes through SettingsChanged, and reads the live
 * angle from the physics world.
 */
#include "engine/physics/hinge_joint.h"

#include "engine/physics/internal/world_impl.h"

namespace engine {

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
  DescribeJoint(t);
  t.Field("useLimits", &HingeJoint::useLimits_)
      .Field("minLimit", &HingeJoint::minLimit_)
      .Field("maxLimit", &HingeJoint::maxLimit_);
}

void HingeJoint::SetLimits(bool useLimits, float minLimit, float maxLimit) {
  useLimits_ = useLimits;
  minLimit_ = minLimit;
  maxLimit_ = maxLimit;
  SettingsChanged();
}

float HingeJoint::angle() const {
  // Stays 0 if there is no world; HingeAngle works in radians, hence the conversion on return.
  float radians = 0.0f;
  if (internal::WorldImpl* world = internal::CurrentWorld()) world->HingeAngle(*this, radians);
  return glm::degrees(radians);
}

}  // namespace engine
