#pragma once
#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// What OnCollisionEnter receives: the contact as this object sees it. Valid only during the
/// call (copy the values to keep them).
struct Collision {
  /// The other collider's object.
  GameObject* gameObject = nullptr;
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  /// This side's collider that was touched (it may sit on a child of the receiving object).
  Collider* thisCollider = nullptr;
  /// A world point of the contact.
  Vec3 point{0.0f};
  /// Unit normal at the contact, pointing from the other collider towards this one.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  /// Velocity of the other body minus this body's, just before they met (units per second).
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
