#pragma once
#include "engine/physics/joint.h"

namespace engine {

/// A ball joint for ragdoll limbs (cone and twist): the body twists about `axis` between
/// lowTwistLimit and highTwistLimit degrees, and swings within swing1Limit degrees about
/// `swingAxis` and swing2Limit degrees about the axis normal to both. At a limit, `softness`
/// (0..1) is how much of the limit holds firm: below 1 the limit gives a little before it
/// holds; `bias` (0..1) is how much of an overshoot past a limit is taken back in one step.
class CharacterJoint : public Joint {
 public:
  static constexpr float kDefaultSoftness = 1.0f;
  static constexpr float kDefaultBias = 0.3f;
  static void Describe(TypeBuilder<CharacterJoint>& t);
  Vec3 swingAxis() const { return swingAxis_; }
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetTwistLimits(float low, float high);
  void SetSwingLimits(float swing1, float swing2);
  float softness() const { return softness_; }
  /// Values outside 0..1 are brought into it with a warning.
  void SetSoftness(float softness);
  float bias() const { return bias_; }
  /// Values outside 0..1 are brought into it with a warning.
  void SetBias(float bias);
  void Awake() override;

 private:
  /// `value` within 0..1; a value outside (or not a number) is warned of and brought in.
  float UnitValue(const char* field, float value, float fallback) const;

  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
  float softness_ = kDefaultSoftness;
  float bias_ = kDefaultBias;
};

}  // namespace engine
