/*
 * Hands each physics question to the world that CurrentWorld() returns at the time of the call; no
 * pointer to it is kept between calls. Spatial queries first turn the caller's trigger choice into
 * a plain yes or no, then run on that world. With no current world they find nothing, while
 * gravity and the layer lookups answer from default-constructed settings.
 */
#include "engine/physics/physics.h"

#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// UseSettings defers to the setting of the world being queried, Collide gives true, and any other
// value gives false.
bool HitsTriggers(internal::WorldImpl& world, TriggerQuery triggers) {
  if (triggers == TriggerQuery::UseSettings) return world.settings().queriesHitTriggers;
  return triggers == TriggerQuery::Collide;
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, TriggerQuery triggers) {
  internal::WorldImpl* world = internal::CurrentWorld();
  // The null test must come first, since HitsTriggers dereferences the world; without a world,
  // `hit` is left as the caller passed it.
  return world &&
         world->Raycast(origin, direction, maxDistance, mask, HitsTriggers(*world, triggers), &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      TriggerQuery triggers) {
  internal::WorldImpl* world = internal::CurrentWorld();
  return world && world->Raycast(origin, direction, maxDistance, mask,
                                 HitsTriggers(*world, triggers), nullptr);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                       TriggerQuery triggers) {
  // The direction goes on unnormalized, with its length as the separate distance limit: from
  // (0,0,0) to (0,3,4) it passes direction (0,3,4) and maxDistance 5.
  return Raycast(start, end - start, hit, glm::length(end - start), mask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, TriggerQuery triggers) {
  return Raycast(start, end - start, glm::length(end - start), mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              TriggerQuery triggers) {
  internal::WorldImpl* world = internal::CurrentWorld();
  if (!world) return {};
  return world->OverlapSphere(center, radius, mask, HitsTriggers(*world, triggers));
}

std::vector<Collider*> Physics::CollidersInBounds(const Vec3& lo, const Vec3& hi, LayerMask mask,
                                                  TriggerQuery triggers) {
  internal::WorldImpl* world = internal::CurrentWorld();
  if (!world) return {};
  return world->CollidersInBounds(lo, hi, mask, HitsTriggers(*world, triggers));
}

Vec3 Physics::gravity() {
  internal::WorldImpl* world = internal::CurrentWorld();
  // The fallback is a temporary, so without a world the result is the default gravity, whatever an
  // earlier world was set to.
  return world ? world->settings().gravity : PhysicsSettings().gravity;
}

int Physics::NameToLayer(const std::string& name) {
  internal::WorldImpl* world = internal::CurrentWorld();
  return world ? world->settings().LayerNamed(name) : PhysicsSettings().LayerNamed(name);
}

bool Physics::LayersCollide(int layerA, int layerB) {
  internal::WorldImpl* world = internal::CurrentWorld();
  return world ? world->settings().Collide(layerA, layerB)
               : PhysicsSettings().Collide(layerA, layerB);
}

}  // namespace engine
