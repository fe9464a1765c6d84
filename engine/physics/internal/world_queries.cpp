// Rays and overlap tests against the colliders.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>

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

// Our collision objects where the broadphase has them: those placed for queries are met one by
// one at their place instead.
bool InBroadphasePlace(const btBroadphaseProxy* proxy) {
  // During a query the broadphase still has the old bounds of an object placed for it. Passing it
  // here would find it where it was, and the loops over queryPlaced_ would then test it a second
  // time at its new frame.
  const BodyRec* rec = RecOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return rec && !rec->placedForQuery();
}

// Whether a query counts the collider: one on a layer of `mask`, and solid where triggers are
// not wanted.
bool Counted(const ColliderRec& c, LayerMask mask, bool triggers) {
  // The layer is read from the GameObject now, not from the layer its record joined the world
  // with, so a change of layer counts for queries at once.
  return mask.Contains(c.collider->gameObject()->layer()) && (triggers || !c.collider->isTrigger());
}

// Whether a ray may count a hit on one of the object's colliders. Objects with none are not
// tested at all: a ray from a character's hip would otherwise test every bone it starts among.
bool MayHit(const BodyRec& rec, LayerMask mask, bool triggers) {
  // A slot is null once DropPart has taken its collider out and the body has not been rebuilt yet.
  for (const ColliderRec* part : rec.parts)
    if (part && Counted(*part, mask, triggers)) return true;
  return false;
}

// The object's colliders that a query counts, added to `found`.
void TakeCounted(const BodyRec& rec, LayerMask mask, bool triggers,
                 std::vector<ColliderRec*>& found) {
  for (ColliderRec* part : rec.parts)
    if (part && Counted(*part, mask, triggers)) found.push_back(part);
}

// The points of one object's test against a probe, as contactTest hands them on, with the
// object framed where `ContactsAt` says.
struct ProbeResult : btManifoldResult {
  ProbeResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other,
              btCollisionWorld::ContactResultCallback& callback)
      : btManifoldResult(probe, other), callback_(callback) {}
  void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
    // contactTest hands on no point further apart than the callback's threshold, which Bullet sets
    // to 0 by default: a sphere that only comes near an object does not overlap it.
    if (depth > callback_.m_closestDistanceThreshold) return;
    btManifoldPoint p(point, point, normal, depth);
    callback_.addSingleResult(p, m_body0Wrap, m_partId0, m_index0, m_body1Wrap, m_partId1,
                              m_index1);
  }
  btCollisionWorld::ContactResultCallback& callback_;
};

// What contactTest does for one pair, with `object` framed at `frame`.
void ContactsAt(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                btCollisionObject& probe, const btCollisionObject& object, const btTransform& frame,
                btCollisionWorld::ContactResultCallback& callback) {
  // The -1 pair stands for the whole object. A compound's algorithm puts in the child's index as
  // it goes down, and that index later picks the collider.
  btCollisionObjectWrapper a(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(),
                             -1, -1);
  btCollisionObjectWrapper b(nullptr, object.getCollisionShape(), &object, frame, -1, -1);
  btCollisionAlgorithm* algorithm =
      dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  if (!algorithm) return;
  ProbeResult result(&a, &b, callback);
  algorithm->processCollision(&a, &b, info, &result);
  // The dispatcher built the algorithm in memory of its own, so it is destroyed by hand and the
  // memory given back. Skipping either would leak with each query.
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
}

}  // namespace

// Casts in two passes that share one callback: first through the broadphase, then one by one at
// the objects placed for queries. The closest fraction carries over, so the second pass only
// replaces a hit by a nearer one.
bool WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, bool hitTriggers, RaycastHit* hit) {
  // This comes before anything is read: it builds pending changes and brings queryPlaced_ up to
  // date with the moved nodes.
  SyncForQueries();
  const float length = glm::length(direction);
  // The comparisons are negated so that NaN is refused as well as zero and negative values.
  if (!(length > 1e-8f) || !(maxDistance > 0.0f)) return false;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  // Only the way of `direction` matters, not its length: (0, 0, 2) with a reach of 10 ends 10
  // units along z, not 20.
  const btVector3 to = ToBt(origin + direction / length * reach);
  struct Ray : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = true;
    ColliderRec* best = nullptr;
    btVector3 normal{0, 0, 0};
    const btTransform* frame = nullptr;  // of the object met outside the broadphase
    // This replaces Bullet's own group and mask test, so only the query's layer mask decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return InBroadphasePlace(proxy) &&
             MayHit(*RecOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask,
                    triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // For a compound Bullet gives the child's index in m_triangleIndex, and a single shape may
      // come without shape info, which means part 0.
      ColliderRec* c = PartAt(RecOf(r.m_collisionObject),
                              r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
      // Handing back the old fraction leaves the ray as long as it was, so a collider that is not
      // counted does not hide one behind it.
      if (!c || !Counted(*c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      // An object placed for the query still has its old transform in Bullet, so a local normal
      // must be turned by the query frame instead.
      const btTransform& at = frame ? *frame : r.m_collisionObject->getWorldTransform();
      normal = normalInWorld ? r.m_hitNormalLocal : at.getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } ray;
  ray.mask = mask;
  ray.triggers = hitTriggers;
  world_->rayTest(from, to, ray);
  const btTransform fromFrame(btQuaternion::getIdentity(), from);
  const btTransform toFrame(btQuaternion::getIdentity(), to);
  for (BodyRec* placed : queryPlaced_) {
    if (!placed->placedForQuery() || !MayHit(*placed, mask, hitTriggers)) continue;
    const btCollisionShape* shape = placed->object->getCollisionShape();
    btVector3 lo, hi, normal;
    shape->getAabb(placed->queryFrame, lo, hi);
    // btRayAabb takes the furthest fraction of interest and overwrites it with the entry point.
    // The copy keeps the callback's value intact while boxes beyond the best hit so far are passed
    // over.
    btScalar reached = ray.m_closestHitFraction;
    if (!btRayAabb(from, to, lo, hi, reached, normal)) continue;
    ray.frame = &placed->queryFrame;
    btCollisionWorld::rayTestSingle(fromFrame, toFrame, placed->object.get(), shape,
                                    placed->queryFrame, ray);
    // Cleared again so that the frame never outlives the test of the object it belongs to.
    ray.frame = nullptr;
  }
  if (!ray.best) return false;
  // A caller who only wants yes or no passes null.
  if (hit) {
    Collider* c = ray.best->collider;
    hit->collider = c;
    hit->gameObject = c->gameObject();
    // Taken from the attachment, not the host: a trigger with an object of its own still names the
    // body it rides on. It is null for a static collider.
    hit->rigidbody = ray.best->attached ? ray.best->attached->rigidbody : nullptr;
    hit->point = ToVec3(from.lerp(to, ray.m_closestHitFraction));
    hit->normal = ray.normal.fuzzyZero() ? Vec3(0.0f) : ToVec3(ray.normal.normalized());
    // Fractions are of the clipped ray. With maxDistance 1e6 the reach is 1e5, so a fraction of
    // 0.001 is a distance of 100, not 1000.
    hit->distance = ray.m_closestHitFraction * reach;
  }
  return true;
}

// A coarse test on the bounds of whole objects: when a body's bounds meet the box, each of its
// counted colliders is returned, even those that lie outside the box themselves.
std::vector<Collider*> WorldImpl::CollidersInBounds(const Vec3& lo, const Vec3& hi, LayerMask mask,
                                                    bool hitTriggers) {
  SyncForQueries();
  // The corners may come in any order: (1, 0, 0) and (-1, 2, 0) give the box from (-1, 0, 0) to
  // (1, 2, 0).
  const btVector3 from = ToBt(glm::min(lo, hi));
  const btVector3 to = ToBt(glm::max(lo, hi));
  struct Gather : btBroadphaseAabbCallback {
    LayerMask mask;
    bool triggers;
    std::vector<ColliderRec*> found;
    Gather(LayerMask m, bool t) : mask(m), triggers(t) {}
    bool process(const btBroadphaseProxy* proxy) override {
      if (InBroadphasePlace(proxy))
        TakeCounted(*RecOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask,
                    triggers, found);
      return true;
    }
  } gather(mask, hitTriggers);
  broadphase_->aabbTest(from, to, gather);
  std::vector<ColliderRec*>& found = gather.found;
  for (BodyRec* placed : queryPlaced_) {
    if (!placed->placedForQuery()) continue;
    btVector3 placedLo, placedHi;
    placed->object->getCollisionShape()->getAabb(placed->queryFrame, placedLo, placedHi);
    if (TestAabbAgainstAabb2(from, to, placedLo, placedHi))
      TakeCounted(*placed, mask, hitTriggers, found);
  }
  // The broadphase meets objects in the order of its tree. Sorting by `order` makes the result
  // repeatable and puts equal entries side by side, which std::unique needs.
  std::sort(found.begin(), found.end(),
            [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderRec* c : found) out.push_back(c->collider);
  return out;
}

// Unlike CollidersInBounds this tests the shapes themselves, part by part, with a sphere that
// never joins the world.
std::vector<Collider*> WorldImpl::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                bool hitTriggers) {
  SyncForQueries();
  // Refuses negative and NaN radii. Zero is allowed and raised to 1e-4 below, which makes it
  // nearly a test of a point.
  if (!(radius >= 0.0f)) return {};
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
      return InBroadphasePlace(proxy);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // The probe can come on either side of the pair, so the object and its child index are both
      // taken from the side that is not the probe.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other =
          probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderRec* c = PartAt(RecOf(other), probeFirst ? i1 : i0);
      // Called once per contact point, so one collider may be added several times; the sort and
      // unique below leave one.
      if (c && Counted(*c, mask, triggers)) found.push_back(c);
      return 0;
    }
  } overlap;
  overlap.probe = &probe;
  overlap.mask = mask;
  overlap.triggers = hitTriggers;
  world_->contactTest(&probe, overlap);
  btVector3 probeLo, probeHi;
  sphere.getAabb(probe.getWorldTransform(), probeLo, probeHi);
  for (BodyRec* placed : queryPlaced_) {
    if (!placed->placedForQuery()) continue;
    btVector3 lo, hi;
    placed->object->getCollisionShape()->getAabb(placed->queryFrame, lo, hi);
    // The bounds are compared first because ContactsAt sets up a collision algorithm for each pair
    // it tests.
    if (!TestAabbAgainstAabb2(probeLo, probeHi, lo, hi)) continue;
    ContactsAt(*dispatcher_, world_->getDispatchInfo(), probe, *placed->object, placed->queryFrame,
               overlap);
  }
  std::sort(overlap.found.begin(), overlap.found.end(),
            [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; });
  overlap.found.erase(std::unique(overlap.found.begin(), overlap.found.end()), overlap.found.end());
  std::vector<Collider*> out;
  out.reserve(overlap.found.size());
  for (ColliderRec* c : overlap.found) out.push_back(c->collider);
  return out;
}

}  // namespace engine::internal
