/*
 * Adds no fields beyond those DescribeJoint registers for joints.
 */
#include "engine/physics/fixed_joint.h"

namespace engine {

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) { DescribeJoint(t); }

}  // namespace engine
