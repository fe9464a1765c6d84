#pragma once
// What the physics world keeps for each joint.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

namespace engine {
class Joint;
}  // namespace engine

namespace engine::internal {

struct BodyRec;

/// One enabled joint: the two bodies it ties and its Bullet constraint, once connected.
struct JointRec {
  Joint* joint = nullptr;
  uint64_t handle = 0;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;  // null: tied to the world
  std::unique_ptr<btTypedConstraint> constraint;
  bool framesKnown = false;
  uint64_t framedWith = 0;  // instance id of the connected body of the rest pose
  btTransform frameA = btTransform::getIdentity();  // joint frame in A's node frame
  btTransform frameB = btTransform::getIdentity();  // in B's node frame, or in the world
  bool dirty = true;
  bool warned = false;
};

}  // namespace engine::internal
