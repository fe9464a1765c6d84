// Rays and overlap tests against the colliders.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/world_common.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/raycast_hit.h"

namespace engine::internal {
namespace {

// Rays asked to go on forever stop here.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

// Finds the nearest accepted collider along the ray. Bullet offers candidate hits in no promised
// order; the callback keeps the closest one that passes the layer and trigger tests, and hit is
// filled only when something was found, so a miss leaves it untouched.
bool WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, bool hitTriggers, RaycastHit* hit) {
  SyncFromNodes();
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN, which fails every comparison, is refused along
  // with zero and negative values.
  if (!(length > 1e-8f) || !(maxDistance > 0.0f)) return false;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  // Dividing by the length makes maxDistance count in world units: direction (0, 0, 2) with
  // maxDistance 10 ends 10 units away, not 20.
  const btVector3 to = ToBt(origin + direction / length * reach);
  struct Ray : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = true;
    ColliderRec* best = nullptr;
    btVector3 normal{0, 0, 0};
    // Replaces Bullet's own group and mask test. Layers are checked per collider in
    // addSingleResult, since one body can hold colliders of several layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return RecOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // A body's shape may be built from several colliders, so the index in the hit picks the one
      // that was struck; without shape info it counts as index 0.
      ColliderRec* c = PartAt(RecOf(r.m_collisionObject),
                              r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
      // Returning the old fraction for a refused hit does not shorten the ray, so colliders behind
      // a masked or ignored one are still found.
      if (!c || !mask.Contains(c->collider->gameObject()->layer()) ||
          (!triggers && c->collider->isTrigger()) || r.m_hitFraction >= m_closestHitFraction)
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      normal = normalInWorld
                   ? r.m_hitNormalLocal
                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } ray;
  ray.mask = mask;
  ray.triggers = hitTriggers;
  world_->rayTest(from, to, ray);
  if (!ray.best) return false;
  if (hit) {
    Collider* c = ray.best->collider;
    hit->collider = c;
    hit->gameObject = c->gameObject();
    hit->rigidbody = ray.best->attached ? ray.best->attached->rigidbody : nullptr;
    hit->point = ToVec3(from.lerp(to, ray.m_closestHitFraction));
    // Normalizing a zero normal would divide by zero, so it is reported as a zero vector.
    hit->normal = ray.normal.fuzzyZero() ? Vec3(0.0f) : ToVec3(ray.normal.normalized());
    // The fraction runs from 0 to 1 over the clamped length: 0.25 of a reach of 40 is a distance
    // of 10.
    hit->distance = ray.m_closestHitFraction * reach;
  }
  return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                bool hitTriggers) {
  SyncFromNodes();
  if (!(radius >= 0.0f)) return {};
  // A zero radius is accepted and tested as a tiny sphere, so it works as a point query.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Overlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    LayerMask mask;
    bool triggers = true;
    std::vector<ColliderRec*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return RecOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet may pass the pair in either order, and the part index has to come from the same
      // side as the object that isn't the probe.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other =
          probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderRec* c = PartAt(RecOf(other), probeFirst ? i1 : i0);
      if (c && mask.Contains(c->collider->gameObject()->layer()) &&
          (triggers || !c->collider->isTrigger()))
        found.push_back(c);
      return 0;
    }
  } overlap;
  overlap.probe = &probe;
  overlap.mask = mask;
  overlap.triggers = hitTriggers;
  world_->contactTest(&probe, overlap);
  // One collider can report several contact points. Sorting by order brings its repeats together,
  // which std::unique needs, and gives the result a steady order.
  std::sort(overlap.found.begin(), overlap.found.end(),
            [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; });
  overlap.found.erase(std::unique(overlap.found.begin(), overlap.found.end()), overlap.found.end());
  std::vector<Collider*> out;
  out.reserve(overlap.found.size());
  for (ColliderRec* c : overlap.found) out.push_back(c->collider);
  return out;
}

}  // namespace engine::internal
