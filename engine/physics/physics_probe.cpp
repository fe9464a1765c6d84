/*
 * Exposes the Bullet objects behind the engine's components by forwarding to the world's
 * implementation and reading the body record stored in each collision object's user pointer.
 */
#include "engine/physics/physics_probe.h"

#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void PhysicsProbe::Flush() { world_.impl().Flush(); }

btDiscreteDynamicsWorld& PhysicsProbe::bulletWorld() { return world_.impl().dynamicsWorld(); }

btRigidBody* PhysicsProbe::BulletBody(const Rigidbody& body) {
  internal::BodyRec* rec = world_.impl().Body(body);
  return rec ? rec->rigid() : nullptr;
}

bool PhysicsProbe::MassOf(const btCollisionObject& object, MassProperties& out) const {
  const auto* rec = static_cast<const internal::BodyRec*>(object.getUserPointer());
  if (!rec || !rec->rigid() || !rec->rigidbody) return false;
  out.mass = rec->rigidbody->mass();
  // localInertia is kept per unit of mass, so it is scaled here: 0.1 on an axis with mass 2 gives
  // 0.2.
  out.inertia = rec->localInertia * out.mass;
  return true;
}

}  // namespace engine
