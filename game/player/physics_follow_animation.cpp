/*
 * Each fixed step passes the pose of an animated node to a rigid body as move calls, instead of
 * writing the pose to the body's own node.
 */
#include "game/player/physics_follow_animation.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"

namespace game {

void PhysicsFollowAnimation::Describe(engine::TypeBuilder<PhysicsFollowAnimation>& t) {
  t.Field("objectToFollow", &PhysicsFollowAnimation::objectToFollow)
      .Field("rb", &PhysicsFollowAnimation::rb)
      .Require(
          "objectToFollow",
          [](const PhysicsFollowAnimation& f) { return f.objectToFollow != nullptr; },
          "needs the animated node it follows")
      .Require(
          "rb", [](const PhysicsFollowAnimation& f) { return f.rb != nullptr; },
          "needs the body it moves");
}

void PhysicsFollowAnimation::FixedUpdate() {
  // With no node to follow, the body gets no move call and keeps whatever motion it has.
  if (!objectToFollow || !rb) return;
  rb->MovePosition(objectToFollow->position());
  rb->MoveRotation(objectToFollow->rotation());
}

}  // namespace game
