#include "engine/physics/internal/joint_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/internal/convert.h"

namespace engine::internal {
namespace {

// How much of a joint's positional error is corrected in one step. Bullet's default (0.2) lets
// a ragdoll pushed hard by its jetpack sag apart at the joints; 0.8 holds it within a few
// centimetres.
constexpr float kJointErp = 0.8f;

Vec3 UnitOr(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// A unit vector normal to `axis`, as close to `hint` as possible.
Vec3 NormalTo(const Vec3& axis, const Vec3& hint) {
  Vec3 n = hint - axis * glm::dot(axis, hint);
  if (glm::length(n) > 1e-4f) return glm::normalize(n);
  const Vec3 other = std::abs(axis.x) < 0.9f ? kRight : kUp;
  return glm::normalize(other - axis * glm::dot(axis, other));
}

btMatrix3x3 Columns(const Vec3& x, const Vec3& y, const Vec3& z) {
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

btTransform JointFrame(const Joint& joint) {
  const Node& node = joint.node();
  const Vec3 anchor = joint.anchor() * node.lossyScale();
  const Vec3 axis = UnitOr(joint.axis(), kRight);
  btMatrix3x3 basis;
  if (dynamic_cast<const HingeJoint*>(&joint)) {
    const Vec3 x = NormalTo(axis, kUp);
    basis = Columns(x, glm::cross(axis, x), axis);
  } else {
    const auto* character = dynamic_cast<const CharacterJoint*>(&joint);
    const Vec3 y = NormalTo(axis, character ? character->swingAxis() : kUp);
    basis = Columns(axis, y, glm::cross(axis, y));
  }
  return btTransform(basis, ToBt(anchor));
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a,
                                                  btRigidBody& b, const btTransform& frameA,
                                                  const btTransform& frameB) {
  if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
    // Bullet's twist range is symmetric about the rest pose; an uneven range turns A's frame by
    // its middle so that low..high maps onto -span..span.
    const float low = glm::radians(character->lowTwistLimit());
    const float high =
        glm::radians(std::max(character->highTwistLimit(), character->lowTwistLimit()));
    const float middle = 0.5f * (low + high);
    const btTransform turned = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, turned, frameB);
    // Bullet's swing span 1 turns about the frame's z axis and span 2 about its y axis.
    cone->setLimit(glm::radians(std::max(character->swing2Limit(), 0.0f)),
                   glm::radians(std::max(character->swing1Limit(), 0.0f)), 0.5f * (high - low),
                   character->softness(), character->bias());
    for (int axis = 0; axis < 3; ++axis) cone->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
    return cone;
  }
  if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
    auto h = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
    h->setParam(BT_CONSTRAINT_ERP, kJointErp);
    if (hinge->useLimits())
      h->setLimit(glm::radians(hinge->minLimit()),
                  glm::radians(std::max(hinge->maxLimit(), hinge->minLimit())));
    return h;
  }
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace engine::internal
