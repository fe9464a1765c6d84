#pragma once
// Bullet's own types: the probe is for programs that build Bullet worlds themselves.
#include <btBulletDynamicsCommon.h>

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// The face of a physics world made for measuring it: the Bullet world and bodies behind the
/// engine's components, for a benchmark that runs a bare Bullet world beside ours. The game
/// never uses it; what it hands out is read, not changed.
class PhysicsProbe {
 public:
  explicit PhysicsProbe(PhysicsWorld& world) : world_(world) {}

  /// Builds every pending change into the Bullet world, as the next step would.
  void Flush();
  /// The Bullet world, as built so far.
  btDiscreteDynamicsWorld& bulletWorld();
  /// The Bullet body of `body` (built first when pending), or null when it has none.
  btRigidBody* BulletBody(const Rigidbody& body);

  /// The mass and the local inertia the engine made `object`'s body with; false for a static
  /// object. `object` is one of bulletWorld()'s.
  struct MassProperties {
    float mass = 0.0f;
    btVector3 inertia{0.0f, 0.0f, 0.0f};
  };
  bool MassOf(const btCollisionObject& object, MassProperties& out) const;

 private:
  PhysicsWorld& world_;
};

}  // namespace engine
