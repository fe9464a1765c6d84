#include "game/player/physics_follow_animation.h"

#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"

namespace game {

void PhysicsFollowAnimation::Describe(engine::TypeBuilder<PhysicsFollowAnimation>& t) {
  t.Field("objectToFollow", &PhysicsFollowAnimation::objectToFollow)
      .Required()
      .Field("rb", &PhysicsFollowAnimation::rb)
      .Required();
}

void PhysicsFollowAnimation::FixedUpdate() {
  if (!objectToFollow || !rb) return;
  rb->MovePosition(objectToFollow->position());
  rb->MoveRotation(objectToFollow->rotation());
}

}  // namespace game
