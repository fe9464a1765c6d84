#include "engine/physics/character_joint.h"

namespace engine {

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
  DescribeJoint(t);
  t.Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_);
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

}  // namespace engine
