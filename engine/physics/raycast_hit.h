#pragma once
#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// The first collider a ray or line met.
struct RaycastHit {
  Collider* collider = nullptr;
  /// The collider's object.
  GameObject* gameObject = nullptr;
  /// The collider's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  /// World point where the ray met the surface.
  Vec3 point{0.0f};
  /// Unit surface normal there.
  Vec3 normal{0.0f};
  /// Distance from the ray's origin to `point`.
  float distance = 0.0f;
};

}  // namespace engine
