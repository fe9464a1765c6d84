#pragma once
// Bullet constraints for joints.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine {
class Joint;
}

namespace engine::internal {

/// The joint's frame (its anchor and axes) in its node's frame. The twist axis is x for
/// character and fixed joints; the hinge axis is z for hinges (Bullet's conventions).
btTransform JointFrame(const Joint& joint);

/// A constraint for `joint` between `a` and `b`, with the joint frame given in each body's
/// centre-of-mass frame.
std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a,
                                                  btRigidBody& b, const btTransform& frameA,
                                                  const btTransform& frameB);

}  // namespace engine::internal
