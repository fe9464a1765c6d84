#pragma once
#include "engine/physics/joint.h"

namespace engine {

/// A hinge about `axis`; with useLimits the turn of this body relative to the connected one
/// stays within minLimit..maxLimit degrees (positive as a right-hand turn about the axis).
class HingeJoint : public Joint {
 public:
  static void Describe(TypeBuilder<HingeJoint>& t);
  bool useLimits() const { return useLimits_; }
  float minLimit() const { return minLimit_; }
  float maxLimit() const { return maxLimit_; }
  void SetLimits(bool useLimits, float minLimit, float maxLimit);
  /// The current turn from the rest pose, degrees (0 while the joint is not connected).
  float angle() const;

 private:
  bool useLimits_ = false;
  float minLimit_ = 0.0f;
  float maxLimit_ = 0.0f;
};

}  // namespace engine
