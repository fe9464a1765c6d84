// The physics world's lifetime, components joining and leaving it, and what it tells of itself.
#include "engine/physics/internal/world_impl.h"

#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/world_common.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::internal {
namespace {
// Contact records of each kind kept ready (see the constructor).
constexpr int kContactPoolSize = 1024;
}  // namespace

// Null while no physics world exists, so callers must check.
WorldImpl* CurrentWorld() {
  return PhysicsWorld::instance ? &PhysicsWorld::instance->impl() : nullptr;
}

// Leaves out the node's scale, which the shapes already have built in.
btTransform NodeFrame(const GameObject& object) {
  return ToBt(object.node().position(), object.node().rotation());
}

// A filter callback takes the place of Bullet's own group and mask test, so that test is repeated
// here and both sides must accept. Objects without a record are judged by it alone.
bool WorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const BodyRec* a = RecOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const BodyRec* b = RecOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return !a || !b || KindsMeet(*a, *b);
}

// For pairs that did not come through the broadphase, such as swept triggers: the layers are asked
// of the settings here because no collision group has been tested.
bool WorldImpl::PairAllowed(const BodyRec& a, const BodyRec& b) const {
  return settings_.Collide(a.layer, b.layer) && KindsMeet(a, b);
}

// The layers aside (the broadphase tests them with the collision groups).
bool WorldImpl::KindsMeet(const BodyRec& a, const BodyRec& b) {
  // Separate objects that carry the same rigidbody do not meet each other.
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  // A kinematic body does not count as moving, so two of them, or one and a static object, meet
  // only if one is marked `noResponse`.
  const bool aMoves = a.kind == BodyRec::Kind::Rigid && !a.kinematic;
  const bool bMoves = b.kind == BodyRec::Kind::Rigid && !b.kinematic;
  if (aMoves || bMoves) return true;
  // Neither is simulated: only a trigger entered by (or riding on) a body matters.
  return (a.rigidbody || b.rigidbody) && (a.noResponse || b.noResponse);
}

WorldImpl::WorldImpl(const PhysicsSettings& settings) : settings_(settings) {
  // Bullet keeps its contact records in pools laid out (their pages touched) when the world is
  // made, 4096 of each by default: 4 MB of memory more than the few hundred a race holds need.
  // Past the pools it takes memory as it goes.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
  collisionConfig_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(collisionConfig_.get());
  pairs_ = std::make_unique<PairCache>();
  // Set before any object joins, since pairs are tested as they form.
  pairs_->setOverlapFilterCallback(&filter_);
  broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), collisionConfig_.get());
  world_->setGravity(ToBt(settings_.gravity));
  world_->getSolverInfo().m_numIterations = std::max(1, settings_.solverIterations);
  // Static objects are moved only by code, which updates their bounds itself.
  world_->setForceUpdateAllAabbs(false);
}

// Constraints refer to bodies, so they go first. Both loops need the Bullet world, which is still
// alive here because members are destroyed only after this body has run.
WorldImpl::~WorldImpl() {
  joints_.ForEach([&](JointRec& j) { DestroyConstraint(j); });
  for (BodyRec* b : objects_) RemoveFromWorld(*b);
  // Components keep their handles; the generations make them stale.
}

// --- components join and leave --------------------------------------------------------------

void WorldImpl::AddRigidbody(Rigidbody& rb) {
  // A handle that still finds its record means the body has already joined, so a second call
  // changes nothing.
  if (bodies_.Find(rb.handle_)) return;
  auto rec = std::make_unique<BodyRec>();
  rec->kind = BodyRec::Kind::Rigid;
  rec->owner = rb.gameObject();
  rec->rigidbody = &rb;
  rec->kinematic = rb.isKinematic_;
  // The pointer stays good after the move: the map holds records through `unique_ptr`, so growing
  // its slots does not move them.
  BodyRec* raw = rec.get();
  raw->handle = bodies_.Add(std::move(rec));
  rb.handle_ = raw->handle;
  ListObject(*raw);
  // Queued by handle, not by pointer: if the body leaves before the queue is read, the handle is
  // stale and finds nothing.
  dirtyBodies_.push_back(raw->handle);
  // Joints waiting for a body try again.
  joints_.ForEach([&](JointRec& j) {
    if (j.constraint) return;
    j.dirty = true;
    dirtyJoints_.push_back(j.handle);
  });
  resolveAll_ = true;
  structureDirty_ = true;
  orderDirty_ = true;
}

// Undoes every link to the record before freeing it: joints first, then attached colliders, then
// the world and the object list. Joints and colliders outlive the body and are marked to be
// settled again.
void WorldImpl::RemoveRigidbody(Rigidbody& rb) {
  BodyRec* rec = bodies_.Find(rb.handle_);
  if (!rec) return;
  // A copy, so the loop does not depend on the list staying unchanged while constraints are
  // destroyed.
  const std::vector<JointRec*> joints = rec->joints;
  for (JointRec* j : joints) {
    DestroyConstraint(*j);
    j->dirty = true;
    dirtyJoints_.push_back(j->handle);
  }
  for (ColliderRec* c : rec->attached) {
    c->attached = nullptr;
    // The host can be a different record from the body the collider is attached to, so it is
    // cleared only when it is this one.
    if (c->host == rec) c->host = nullptr;
    c->resolve = true;
    c->soloDirty = true;
  }
  rec->attached.clear();
  RemoveFromWorld(*rec);
  UnlistObject(*rec);
  // Frees the record; `rec` must not be used after this.
  bodies_.Remove(rb.handle_);
  rb.handle_ = 0;
  resolveAll_ = true;
  structureDirty_ = true;
  orderDirty_ = true;
}

// Only records the collider and its node. No shape is built and no body chosen here; the structure
// flag leaves that for later.
void WorldImpl::AddCollider(Collider& collider) {
  if (colliders_.Find(collider.handle_)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &collider;
  // The id is kept beside the pointer because contacts are tracked by id.
  rec->colliderId = collider.instanceId();
  rec->node = &collider.node();
  rec->order = nextOrder_++;
  ColliderRec* raw = rec.get();
  raw->handle = colliders_.Add(std::move(rec));
  raw->nodeKey = RecordNode(*raw->node);
  nodeRecs_[raw->nodeKey].colliders.push_back(raw);
  collider.handle_ = raw->handle;
  structureDirty_ = true;
}

// Takes the collider out of each place that holds its pointer, and frees the record last.
void WorldImpl::RemoveCollider(Collider& collider) {
  ColliderRec* rec = colliders_.Find(collider.handle_);
  if (!rec) return;
  if (rec->attached) {
    // The first `attached` is the collider's body, the second that body's list of colliders.
    EraseValue(rec->attached->attached, rec);
    EraseValue(rec->attached->riders, rec);
    MarkHostDirty(*rec);
  }
  DropPart(*rec);
  if (rec->solo) {
    RemoveFromWorld(*rec->solo);
    UnlistObject(*rec->solo);
  }
  // Tracked touches hold pointers to collider records, so they must go before the record does.
  contacts_.Forget(collider.instanceId());
  // The node key is read from the record, so the node's list is cleaned and the node released
  // while the record still exists.
  EraseValue(nodeRecs_[rec->nodeKey].colliders, rec);
  ReleaseNode(rec->nodeKey);
  colliders_.Remove(collider.handle_);
  collider.handle_ = 0;
}

// Marks both the collider's own object and its host, whichever of them carries the shape.
void WorldImpl::ColliderChanged(Collider& collider) {
  ColliderRec* rec = colliders_.Find(collider.handle_);
  if (!rec) return;
  rec->soloDirty = true;
  MarkHostDirty(*rec);
  structureDirty_ = true;
}

// Applied at once to the host, with no rebuild of the shape. A collider without a host is passed
// over.
void WorldImpl::MaterialChanged(Collider& collider) {
  ColliderRec* rec = colliders_.Find(collider.handle_);
  if (rec && rec->host) ApplyMaterial(*rec->host);
}

// Makes no constraint yet; the joint is queued by handle and flagged for later work.
void WorldImpl::AddJoint(Joint& joint) {
  if (joints_.Find(joint.handle_)) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = &joint;
  JointRec* raw = rec.get();
  raw->handle = joints_.Add(std::move(rec));
  joint.handle_ = raw->handle;
  dirtyJoints_.push_back(raw->handle);
  structureDirty_ = true;
}

// The handle may still be queued in `dirtyJoints_`; removal makes it stale, so a lookup there
// finds nothing.
void WorldImpl::RemoveJoint(Joint& joint) {
  JointRec* rec = joints_.Find(joint.handle_);
  if (!rec) return;
  DestroyConstraint(*rec);
  joints_.Remove(joint.handle_);
  joint.handle_ = 0;
}

// The constraint is destroyed at once and the joint queued to get a new one. Without `reframe` the
// known frames are kept, so a changed setting does not shift where the joint holds its bodies.
void WorldImpl::JointChanged(Joint& joint, bool reframe) {
  JointRec* rec = joints_.Find(joint.handle_);
  if (!rec) return;
  DestroyConstraint(*rec);
  if (reframe) rec->framesKnown = false;
  rec->dirty = true;
  dirtyJoints_.push_back(rec->handle);
  structureDirty_ = true;
}

// Flushes pending changes first, so the caller sees the body as it now stands; null if it still
// has no Bullet object.
BodyRec* WorldImpl::Body(const Rigidbody& rb) {
  Flush();
  BodyRec* rec = bodies_.Find(rb.handle_);
  return rec && rec->object ? rec : nullptr;
}

// Skips the flush when the object already exists, so changes still waiting may not show in it.
BodyRec* WorldImpl::BuiltBody(const Rigidbody& rb) {
  BodyRec* rec = bodies_.Find(rb.handle_);
  if (rec && !rec->object) return Body(rb);
  return rec;
}

// Works the attachment out afresh instead of reading the record's stored link, so no flush is
// needed.
Rigidbody* WorldImpl::AttachedRigidbody(const Collider& collider) const {
  if (!colliders_.Find(collider.handle_)) return nullptr;
  const BodyRec* body = FindAttachment(collider);
  return body ? body->rigidbody : nullptr;
}

bool WorldImpl::ConnectedAnchor(const Joint& joint, Vec3& out) {
  Flush();
  const JointRec* rec = joints_.Find(joint.handle_);
  if (!rec || !rec->constraint) return false;
  // `frameB` is relative to the second body's node, or already in world space when the joint has
  // no second body. With that node at (1, 0, 0), unturned, and a frame origin of (0, 2, 0), the
  // anchor is (1, 2, 0).
  const btTransform world = rec->b ? NodeFrame(*rec->b->owner) * rec->frameB : rec->frameB;
  out = ToVec3(world.getOrigin());
  return true;
}

bool WorldImpl::HingeAngle(const HingeJoint& joint, float& out) {
  Flush();
  const JointRec* rec = joints_.Find(joint.handle_);
  if (!rec || !rec->constraint) return false;
  // The cast relies on a hinge joint's constraint being a `btHingeConstraint`. The angle is in
  // radians; `out` is untouched when there is no constraint.
  out = static_cast<btHingeConstraint*>(rec->constraint.get())->getHingeAngle();
  return true;
}

// Drops the tracked contacts alone; bodies, colliders and joints leave through their own Remove
// calls.
void WorldImpl::SceneUnloaded() { contacts_.Clear(); }

WorldImpl::Counts WorldImpl::counts() const {
  Counts c;
  c.bodies = bodies_.size();
  c.colliders = colliders_.size();
  // Joints still waiting for a constraint are not counted.
  joints_.ForEach([&](const JointRec& j) { c.joints += j.constraint ? 1 : 0; });
  c.contacts = contacts_.touching();
  // Pairs whose bounds overlap, which need not touch.
  c.pairs = broadphase_->getOverlappingPairCache()->getNumOverlappingPairs();
  c.steps = steps_;
  c.triggerEntries = triggerEntries_;
  c.collisionEntries = collisionEntries_;
  return c;
}

// Measures the simulation's health from Bullet's own transforms: the widest gap between the two
// anchors of a joint, and how many bodies hold a number that is not finite.
WorldImpl::Soundness WorldImpl::soundness() const {
  Soundness s;
  joints_.ForEach([&](const JointRec& j) {
    if (!j.constraint) return;
    // Joint frames are relative to the node, Bullet's transform to the object frame; `comInverse`
    // bridges them. Along x, an object at 5 with a centre offset of 1 and a frame at 2 puts the
    // anchor at 5 - 1 + 2 = 6.
    const btVector3 a =
        (j.a->rigid()->getWorldTransform() * j.a->comInverse * j.frameA).getOrigin();
    const btVector3 b =
        j.b ? (j.b->rigid()->getWorldTransform() * j.b->comInverse * j.frameB).getOrigin()
            : j.frameB.getOrigin();
    const float gap = (a - b).length();
    // A gap that is not finite would spoil the maximum; such bodies show up in the count below
    // instead.
    if (std::isfinite(gap)) s.maxJointStretch = std::max(s.maxJointStretch, gap);
  });
  bodies_.ForEach([&](const BodyRec& b) {
    const btRigidBody* r = b.rigid();
    if (!r) return;
    const btVector3& p = r->getWorldTransform().getOrigin();
    const btQuaternion q = r->getOrientation();
    const btVector3& v = r->getLinearVelocity();
    // One NaN or infinity makes the whole sum not finite, so a single test covers all ten numbers
    // and a bad body counts once.
    const float sum = p.x() + p.y() + p.z() + q.x() + q.y() + q.z() + q.w() + v.x() + v.y() + v.z();
    if (!std::isfinite(sum)) ++s.nonFinite;
  });
  return s;
}

}  // namespace engine::internal
