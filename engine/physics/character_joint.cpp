/*
 * Holds the limits and the two 0..1 tuning values of a ragdoll joint. Data values for softness and
 * bias pass through UnitValue in Awake, code values in their setters; each setter ends with
 * SettingsChanged. The angle limits are stored as given.
 */
#include "engine/physics/character_joint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
  DescribeJoint(t);
  t.Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_)
      .Field("softness", &CharacterJoint::softness_)
      .Field("bias", &CharacterJoint::bias_);
}

float CharacterJoint::UnitValue(const char* field, float value, float fallback) const {
  if (value >= 0.0f && value <= 1.0f) return value;
  // NaN needs its own case because clamp would hand it back unchanged. For example 1.5 becomes 1
  // and -0.2 becomes 0, but NaN becomes the fallback.
  const float used = std::isnan(value) ? fallback : std::clamp(value, 0.0f, 1.0f);
  char line[160];
  std::snprintf(line, sizeof line, ": %s %g is not within 0..1; using %g", field,
                static_cast<double>(value), static_cast<double>(used));
  Debug::Warn("physics", "CharacterJoint on " + (gameObject() ? gameObject()->name() : "?") + line);
  return used;
}

void CharacterJoint::Awake() {
  Joint::Awake();
  // Here the field itself may be NaN, so the fallback is the constant default.
  softness_ = UnitValue("softness", softness_, kDefaultSoftness);
  bias_ = UnitValue("bias", bias_, kDefaultBias);
}

void CharacterJoint::SetTwistLimits(float low, float high) {
  lowTwistLimit_ = low;
  highTwistLimit_ = high;
  SettingsChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
  swing1Limit_ = swing1;
  swing2Limit_ = swing2;
  SettingsChanged();
}

void CharacterJoint::SetSoftness(float softness) {
  // The current value is the fallback, so passing NaN leaves softness as it was.
  softness_ = UnitValue("softness", softness, softness_);
  SettingsChanged();
}

void CharacterJoint::SetBias(float bias) {
  bias_ = UnitValue("bias", bias, bias_);
  SettingsChanged();
}

}  // namespace engine
