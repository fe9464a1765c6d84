#pragma once
#include "engine/physics/joint.h"

namespace engine {

/// A ball joint for ragdoll limbs (cone and twist): the body twists about `axis` between
/// lowTwistLimit and highTwistLimit degrees, and swings within swing1Limit degrees about
/// `swingAxis` and swing2Limit degrees about the axis normal to both.
class CharacterJoint : public Joint {
 public:
  static void Describe(TypeBuilder<CharacterJoint>& t);
  Vec3 swingAxis() const { return swingAxis_; }
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetTwistLimits(float low, float high);
  void SetSwingLimits(float swing1, float swing2);

 private:
  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
};

}  // namespace engine
