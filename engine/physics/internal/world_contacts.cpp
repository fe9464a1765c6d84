// Contacts that began in a step, fast bodies swept through triggers, and the entries delivered
// to components.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/world_common.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::internal {
namespace {

// Contact points closer than this touch; up to kNearDistance a pair that touched goes on
// touching, and a pair closing the gap within the step touches from this step on.
constexpr float kTouchDistance = 0.005f;
constexpr float kNearDistance = 0.02f;
// Triggers longer than this along z are met by every sweep's test.
constexpr float kLongTrigger = 20.0f;
// What a body's reach is padded by, in parts of it and in units, against rounding.
constexpr float kReachSlack = 1e-3f;

// Calls `call` on the enabled components of `self`'s object, then of its body's object when
// the collider sits on a child of it. Components may disable or destroy things meanwhile.
// `receivers` is scratch, kept by the caller from event to event.
template <class F>
void SendTo(Collider& self, Rigidbody* body, std::vector<Weak<Component>>& receivers, F&& call) {
  const Weak<GameObject> targets[2] = {
      self.gameObject(),
      body && body->gameObject() != self.gameObject() ? body->gameObject() : nullptr};
  for (const Weak<GameObject>& target : targets) {
    GameObject* o = target.alive();
    if (!o) continue;
    receivers.clear();
    for (const auto& c : o->components()) receivers.push_back(c.get());
    for (const Weak<Component>& w : receivers)
      if (Component* c = w.alive(); c && c->isActiveAndEnabled()) call(*c);
  }
}

}  // namespace

void WorldImpl::CollectContacts() {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const BodyRec* a = RecOf(m->getBody0());
    const BodyRec* b = RecOf(m->getBody1());
    if (!a || !b) continue;
    // The points are from the start of the step; the velocities the step began with tell
    // whether a gap closed in it.
    const btVector3 va = a->kind == BodyRec::Kind::Rigid ? a->preStepVelocity : btVector3(0, 0, 0);
    const btVector3 vb = b->kind == BodyRec::Kind::Rigid ? b->preStepVelocity : btVector3(0, 0, 0);
    const bool single = a->parts.size() == 1 && b->parts.size() == 1;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      const float distance = p.getDistance();
      if (distance >= kNearDistance) continue;
      ColliderRec* ca = PartAt(a, p.m_index0);
      ColliderRec* cb = PartAt(b, p.m_index1);
      if (!ca || !cb) continue;
      const float closing = -(va - vb).dot(p.m_normalWorldOnB) * stepDt_;
      const bool firm = distance < kTouchDistance || closing >= distance;
      contacts_.Add(ca->colliderId, cb->colliderId,
                    {ca, cb, p.getPositionWorldOnB(), p.m_normalWorldOnB}, firm);
      if (single && firm) break;
    }
  }
}

bool WorldImpl::TriggerBoundsCurrent() const {
  if (seenTriggers_.size() != triggers_.size()) return false;
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const SeenTrigger& seen = seenTriggers_[i];
    const btBroadphaseProxy* proxy = triggers_[i]->object->getBroadphaseHandle();
    if (seen.trigger != triggers_[i] || seen.proxy != proxy) return false;
    if (proxy && (seen.lo != proxy->m_aabbMin || seen.hi != proxy->m_aabbMax)) return false;
  }
  return true;
}

void WorldImpl::GatherTriggerBounds() {
  // Most steps move no trigger: their bounds are looked at only when one may have moved, and
  // gathered and sorted again only when one did move, come or go.
  const bool current = !triggerBoundsStale_ || TriggerBoundsCurrent();
  triggerBoundsStale_ = false;
  if (current) return;
  // Along the track (z) most triggers are short: those sorted by where they start, so that a
  // sweep looks only at those that can reach it; the few long ones are looked at by every sweep.
  triggerBounds_.clear();
  longTriggers_.clear();
  seenTriggers_.clear();
  longestTrigger_ = 0.0f;
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const btBroadphaseProxy* proxy = triggers_[i]->object->getBroadphaseHandle();
    seenTriggers_.push_back({triggers_[i], proxy, proxy ? proxy->m_aabbMin : btVector3(0, 0, 0),
                             proxy ? proxy->m_aabbMax : btVector3(0, 0, 0)});
    if (!proxy) continue;
    const TriggerBounds bounds{proxy->m_aabbMin, proxy->m_aabbMax, triggers_[i], i};
    const float length = bounds.hi.z() - bounds.lo.z();
    if (length > kLongTrigger) {
      longTriggers_.push_back(bounds);
      continue;
    }
    triggerBounds_.push_back(bounds);
    longestTrigger_ = std::max(longestTrigger_, length);
  }
  std::sort(triggerBounds_.begin(), triggerBounds_.end(),
            [](const TriggerBounds& a, const TriggerBounds& b) { return a.lo.z() < b.lo.z(); });
}

template <class F>
bool WorldImpl::VisitTriggersIn(const btVector3& lo, const btVector3& hi, F&& visit) const {
  for (const TriggerBounds& b : longTriggers_)
    if (TestAabbAgainstAabb2(lo, hi, b.lo, b.hi) && visit(b)) return true;
  auto from =
      std::lower_bound(triggerBounds_.begin(), triggerBounds_.end(), lo.z() - longestTrigger_,
                       [](const TriggerBounds& b, float z) { return b.lo.z() < z; });
  for (auto it = from; it != triggerBounds_.end() && it->lo.z() <= hi.z(); ++it)
    if (TestAabbAgainstAabb2(lo, hi, it->lo, it->hi) && visit(*it)) return true;
  return false;
}

void WorldImpl::NearTriggers(const btVector3& lo, const btVector3& hi) {
  nearTriggers_.clear();
  VisitTriggersIn(lo, hi, [&](const TriggerBounds& b) {
    nearTriggers_.push_back(&b);
    return false;
  });
  // In the order the triggers joined the world, as a test of each in turn met them.
  std::sort(nearTriggers_.begin(), nearTriggers_.end(),
            [](const TriggerBounds* a, const TriggerBounds* b) { return a->order < b->order; });
}

void WorldImpl::SweepTriggers() {
  if (sweeps_.empty()) return;
  GatherTriggerBounds();
  if (triggerBounds_.empty() && longTriggers_.empty()) return;
  for (BodyRec* body : sweeps_) {
    if (!body->inWorld) continue;
    const btTransform from = body->sweepFrom;
    const btTransform to = body->rigid()->getWorldTransform();
    if ((to.getOrigin() - from.getOrigin()).length() <= body->sweepRadius) continue;
    // Most moves pass no trigger: bounds that hold the shape at any turn are looked at first,
    // and the shape's own bounds are made only for a move that may meet one.
    const btScalar reach = body->sweepReach * (1.0f + kReachSlack) + kReachSlack;
    btVector3 lo = from.getOrigin(), hi = from.getOrigin();
    lo.setMin(to.getOrigin());
    hi.setMax(to.getOrigin());
    const btVector3 pad(reach, reach, reach);
    if (!VisitTriggersIn(lo - pad, hi + pad, [](const TriggerBounds&) { return true; })) continue;
    ColliderRec* own = nullptr;
    for (ColliderRec* p : body->parts)
      if (p && !own) own = p;
    if (!own) continue;
    std::optional<btSphereShape> sphere;
    const btConvexShape* cast = body->shape->isConvex()
                                    ? static_cast<const btConvexShape*>(body->shape.get())
                                    : &sphere.emplace(body->sweepRadius);
    btVector3 lo2, hi2;
    cast->getAabb(from, lo, hi);
    cast->getAabb(to, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    NearTriggers(lo, hi);
    for (const TriggerBounds* bounds : nearTriggers_) {
      BodyRec* trigger = bounds->trigger;
      if (trigger == body || !PairAllowed(*body, *trigger)) continue;
      // A pair the step's contacts found touching keeps that contact: a hit adds nothing.
      if (trigger->parts.size() == 1 && trigger->parts[0] &&
          contacts_.HasFirm(own->colliderId, trigger->parts[0]->colliderId))
        continue;
      struct FirstHit : btCollisionWorld::ConvexResultCallback {
        bool hit = false;
        int index = 0;
        btVector3 point{0, 0, 0}, normal{0, 1, 0};
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
          hit = true;
          index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
          point = r.m_hitPointLocal;
          normal = r.m_hitNormalLocal;
          m_closestHitFraction = r.m_hitFraction;
          return r.m_hitFraction;
        }
      } first;
      btCollisionWorld::objectQuerySingle(cast, from, to, trigger->object.get(),
                                          trigger->object->getCollisionShape(),
                                          trigger->object->getWorldTransform(), first, 0.0f);
      if (!first.hit) continue;
      ColliderRec* other = PartAt(trigger, first.index);
      if (!other) continue;
      contacts_.Add(own->colliderId, other->colliderId, {own, other, first.point, first.normal},
                    true);
    }
  }
}

void WorldImpl::Deliver(const std::vector<ContactTracker::Touch>& began) {
  // The list is kept from step to step; taken out while in use, so that a step run from a
  // component's event would start a list of its own.
  std::vector<ContactEvent> events;
  events.swap(events_);
  events.clear();
  for (const ContactTracker::Touch& t : began) {
    Collider* ca = t.a->collider;
    Collider* cb = t.b->collider;
    const BodyRec* ba = t.a->attached;
    const BodyRec* bb = t.b->attached;
    const bool trigger = ca->isTrigger() || cb->isTrigger();
    // Solid contacts matter only where something is simulated.
    if (!trigger && !(ba && !ba->kinematic) && !(bb && !bb->kinematic)) continue;
    events.push_back({ca, cb, ba ? ba->rigidbody : nullptr, bb ? bb->rigidbody : nullptr, trigger,
                      ToVec3(t.point), ToVec3(t.normal),
                      ba ? ToVec3(ba->preStepVelocity) : Vec3(0.0f),
                      bb ? ToVec3(bb->preStepVelocity) : Vec3(0.0f)});
  }
  for (const ContactEvent& e : events) {
    Collider* a = e.a.alive();
    Collider* b = e.b.alive();
    if (!a || !b) continue;
    if (e.trigger) {
      ++triggerEntries_;
      SendTo(*a, e.bodyA.alive(), receivers_, [&](Component& c) {
        if (Collider* other = e.b.alive()) c.OnTriggerEnter(*other);
      });
      if (Collider* self = e.b.alive())
        SendTo(*self, e.bodyB.alive(), receivers_, [&](Component& c) {
          if (Collider* other = e.a.alive()) c.OnTriggerEnter(*other);
        });
      continue;
    }
    ++collisionEntries_;
    auto collisionFor = [](Collider* self, Collider* other, Rigidbody* otherBody, Vec3 point,
                           Vec3 normal, Vec3 relative) {
      Collision c;
      c.gameObject = other->gameObject();
      c.collider = other;
      c.rigidbody = otherBody;
      c.thisCollider = self;
      c.point = point;
      c.normal = normal;
      c.relativeVelocity = relative;
      return c;
    };
    SendTo(*a, e.bodyA.alive(), receivers_, [&](Component& c) {
      Collider* self = e.a.alive();
      Collider* other = e.b.alive();
      if (!self || !other) return;
      Collision hit =
          collisionFor(self, other, e.bodyB.alive(), e.point, e.normal, e.velocityB - e.velocityA);
      c.OnCollisionEnter(hit);
    });
    if (Collider* self = e.b.alive())
      SendTo(*self, e.bodyB.alive(), receivers_, [&](Component& c) {
        Collider* me = e.b.alive();
        Collider* other = e.a.alive();
        if (!me || !other) return;
        Collision hit =
            collisionFor(me, other, e.bodyA.alive(), e.point, -e.normal, e.velocityA - e.velocityB);
        c.OnCollisionEnter(hit);
      });
  }
  events.clear();
  events_.swap(events);
}

}  // namespace engine::internal
