#pragma once
// What the game may use of physics: bodies, colliders, joints, contacts, layers and queries.
#include <limits>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

/// Whether a query hits trigger volumes.
enum class TriggerQuery {
  UseSettings,  // as the project's physics settings say (queriesHitTriggers; true by default)
  Ignore,
  Collide,
};

/// Queries against the physics world. Each one sees the poses of nodes moved by code so far.
/// Without a physics world they find nothing.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// True when a ray from `origin` along `direction` meets a collider on a layer in `mask`
  /// within `maxDistance`; `hit` gets the first one.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                      TriggerQuery triggers = TriggerQuery::UseSettings);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::All(),
                      TriggerQuery triggers = TriggerQuery::UseSettings);
  /// True when the segment from `start` to `end` meets a collider on a layer in `mask`.
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                       LayerMask mask = LayerMask::All(),
                       TriggerQuery triggers = TriggerQuery::UseSettings);
  static bool Linecast(const Vec3& start, const Vec3& end, LayerMask mask = LayerMask::All(),
                       TriggerQuery triggers = TriggerQuery::UseSettings);
  /// Every collider on a layer in `mask` that overlaps the sphere, each once, in the order the
  /// colliders were enabled. The pointers are valid until colliders are disabled or destroyed.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              LayerMask mask = LayerMask::All(),
                                              TriggerQuery triggers = TriggerQuery::UseSettings);
  /// Every collider on a layer in `mask` whose bounds (the box the broadphase keeps round its
  /// collision object, a little larger than its shape) meet the box from `lo` to `hi`, each
  /// once, in the order the colliders were enabled. Cheaper than a ray: a ray meets only
  /// colliders this finds for a box round it, so an empty answer spares the rays.
  static std::vector<Collider*> CollidersInBounds(
      const Vec3& lo, const Vec3& hi, LayerMask mask = LayerMask::All(),
      TriggerQuery triggers = TriggerQuery::UseSettings);

  /// The world's gravity (units/s²).
  static Vec3 gravity();
  /// The number of a layer named in the project's physics settings, or -1.
  static int NameToLayer(const std::string& name);
  /// Whether colliders on these two layers touch, by the project's collision matrix.
  static bool LayersCollide(int layerA, int layerB);
};

}  // namespace engine
