#pragma once
// Bullet shapes for collision objects, made from their colliders.
#include "engine/physics/internal/body_rec.h"
#include "engine/physics/internal/collider_rec.h"

namespace engine::internal {

/// Makes the shape of `body` from its parts (each collider's shape, scaled with its node and
/// placed by its centre and its node's place under the body's node). Sets the object frame
/// (`comOffset`: for a rigid body its centre of mass, weighted by the parts' volumes), the
/// inertia of one kilogram (`localInertia`) and the sweep radius.
void BuildShape(BodyRec& body);

/// Where a collider's node sits in the frame of `owner`'s node (position and turn).
void PlaceUnder(const GameObject& owner, const Node& node, Vec3& position, Quat& rotation);

}  // namespace engine::internal
