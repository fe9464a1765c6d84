#include "engine/physics/internal/world_impl.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/joint_builder.h"
#include "engine/physics/internal/shape_builder.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace engine::internal {
namespace {

// Bodies slower than these (units/s, rad/s) for two seconds go to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Contact points closer than this touch; up to kNearDistance a pair that touched goes on
// touching, and a pair closing the gap within the step touches from this step on.
constexpr float kTouchDistance = 0.005f;
constexpr float kNearDistance = 0.02f;
constexpr float kMinMass = 1e-4f;
// A kinematic body whose node code moves further than this at once, after leaving it still for
// more than kMovingFrames frames, was put somewhere new, not moved there: triggers on the way
// are not told. A node moved on (nearly) every frame is on its way, however far one frame takes
// it (a long frame of a fast flight).
constexpr float kTeleportDistance = 4.0f;
constexpr long kMovingFrames = 2;
// Rays asked to go on forever stop here.
constexpr float kMaxRayLength = 1e5f;

BodyRec* RecOf(const btCollisionObject* o) {
  return o ? static_cast<BodyRec*>(o->getUserPointer()) : nullptr;
}

// The collider of a collision object that a contact or a hit names by child index.
ColliderRec* PartAt(const BodyRec* rec, int index) {
  if (!rec || rec->parts.empty()) return nullptr;
  if (rec->parts.size() == 1) return rec->parts[0];
  return index >= 0 && static_cast<size_t>(index) < rec->parts.size()
             ? rec->parts[static_cast<size_t>(index)]
             : nullptr;
}

// Bullet damps v by (1 - d)^dt; we want v / (1 + drag × dt) per step.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

int Depth(const Node& node) {
  int d = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++d;
  return d;
}

uint64_t CleanVersion(const Node& node) {
  node.position();  // a clean node gets a new version when anything above it moves
  return node.poseVersion();
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

WorldImpl* CurrentWorld() {
  return PhysicsWorld::instance ? &PhysicsWorld::instance->impl() : nullptr;
}

btTransform NodeFrame(const GameObject& object) {
  return ToBt(object.node().position(), object.node().rotation());
}

bool WorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const BodyRec* a = RecOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const BodyRec* b = RecOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return !a || !b || KindsMeet(*a, *b);
}

bool WorldImpl::PairAllowed(const BodyRec& a, const BodyRec& b) const {
  return settings_.Collide(a.layer, b.layer) && KindsMeet(a, b);
}

// The layers aside (the broadphase tests them with the collision groups).
bool WorldImpl::KindsMeet(const BodyRec& a, const BodyRec& b) {
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  const bool aMoves = a.kind == BodyRec::Kind::Rigid && !a.kinematic;
  const bool bMoves = b.kind == BodyRec::Kind::Rigid && !b.kinematic;
  if (aMoves || bMoves) return true;
  // Neither is simulated: only a trigger entered by (or riding on) a body matters.
  return (a.rigidbody || b.rigidbody) && (a.noResponse || b.noResponse);
}

WorldImpl::WorldImpl(const PhysicsSettings& settings) : settings_(settings) {
  collisionConfig_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(collisionConfig_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), collisionConfig_.get());
  world_->setGravity(ToBt(settings_.gravity));
  world_->getSolverInfo().m_numIterations = std::max(1, settings_.solverIterations);
  // Static objects are moved only by code, which updates their bounds itself.
  world_->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
  joints_.ForEach([&](JointRec& j) { DestroyConstraint(j); });
  for (BodyRec* b : objects_) RemoveFromWorld(*b);
  // Components keep their handles; the generations make them stale.
}

// --- components join and leave --------------------------------------------------------------

void WorldImpl::AddRigidbody(Rigidbody& rb) {
  if (bodies_.Find(rb.handle_)) return;
  auto rec = std::make_unique<BodyRec>();
  rec->kind = BodyRec::Kind::Rigid;
  rec->owner = rb.gameObject();
  rec->rigidbody = &rb;
  rec->kinematic = rb.isKinematic_;
  BodyRec* raw = rec.get();
  raw->handle = bodies_.Add(std::move(rec));
  rb.handle_ = raw->handle;
  ListObject(*raw);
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

void WorldImpl::RemoveRigidbody(Rigidbody& rb) {
  BodyRec* rec = bodies_.Find(rb.handle_);
  if (!rec) return;
  const std::vector<JointRec*> joints = rec->joints;
  for (JointRec* j : joints) {
    DestroyConstraint(*j);
    j->dirty = true;
    dirtyJoints_.push_back(j->handle);
  }
  for (ColliderRec* c : rec->attached) {
    c->attached = nullptr;
    if (c->host == rec) c->host = nullptr;
    c->resolve = true;
    c->soloDirty = true;
  }
  rec->attached.clear();
  RemoveFromWorld(*rec);
  UnlistObject(*rec);
  bodies_.Remove(rb.handle_);
  rb.handle_ = 0;
  resolveAll_ = true;
  structureDirty_ = true;
  orderDirty_ = true;
}

void WorldImpl::AddCollider(Collider& collider) {
  if (colliders_.Find(collider.handle_)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &collider;
  rec->node = &collider.node();
  rec->order = nextOrder_++;
  ColliderRec* raw = rec.get();
  raw->handle = colliders_.Add(std::move(rec));
  collider.handle_ = raw->handle;
  structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider& collider) {
  ColliderRec* rec = colliders_.Find(collider.handle_);
  if (!rec) return;
  if (rec->attached) {
    EraseValue(rec->attached->attached, rec);
    MarkHostDirty(*rec);
  }
  DropPart(*rec);
  if (rec->solo) {
    RemoveFromWorld(*rec->solo);
    UnlistObject(*rec->solo);
  }
  contacts_.Forget(collider.instanceId());
  colliders_.Remove(collider.handle_);
  collider.handle_ = 0;
}

void WorldImpl::ColliderChanged(Collider& collider) {
  ColliderRec* rec = colliders_.Find(collider.handle_);
  if (!rec) return;
  rec->soloDirty = true;
  MarkHostDirty(*rec);
  structureDirty_ = true;
}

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

void WorldImpl::RemoveJoint(Joint& joint) {
  JointRec* rec = joints_.Find(joint.handle_);
  if (!rec) return;
  DestroyConstraint(*rec);
  joints_.Remove(joint.handle_);
  joint.handle_ = 0;
}

void WorldImpl::JointChanged(Joint& joint, bool reframe) {
  JointRec* rec = joints_.Find(joint.handle_);
  if (!rec) return;
  DestroyConstraint(*rec);
  if (reframe) rec->framesKnown = false;
  rec->dirty = true;
  dirtyJoints_.push_back(rec->handle);
  structureDirty_ = true;
}

BodyRec* WorldImpl::Body(const Rigidbody& rb) {
  Flush();
  BodyRec* rec = bodies_.Find(rb.handle_);
  return rec && rec->object ? rec : nullptr;
}

Rigidbody* WorldImpl::AttachedRigidbody(const Collider& collider) {
  SyncFromNodes();
  const ColliderRec* rec = colliders_.Find(collider.handle_);
  return rec && rec->attached ? rec->attached->rigidbody : nullptr;
}

bool WorldImpl::ConnectedAnchor(const Joint& joint, Vec3& out) {
  Flush();
  const JointRec* rec = joints_.Find(joint.handle_);
  if (!rec || !rec->constraint) return false;
  const btTransform world = rec->b ? NodeFrame(*rec->b->owner) * rec->frameB : rec->frameB;
  out = ToVec3(world.getOrigin());
  return true;
}

bool WorldImpl::HingeAngle(const HingeJoint& joint, float& out) {
  Flush();
  const JointRec* rec = joints_.Find(joint.handle_);
  if (!rec || !rec->constraint) return false;
  out = static_cast<btHingeConstraint*>(rec->constraint.get())->getHingeAngle();
  return true;
}

// --- structure ------------------------------------------------------------------------------

void WorldImpl::MarkHostDirty(ColliderRec& c) {
  if (!c.attached) return;
  c.attached->dirty = true;
  dirtyBodies_.push_back(c.attached->handle);
  structureDirty_ = true;
}

void WorldImpl::DropPart(ColliderRec& c) {
  if (c.host && c.host != c.solo.get())
    for (ColliderRec*& p : c.host->parts)
      if (p == &c) p = nullptr;
  c.host = nullptr;
}

BodyRec* WorldImpl::FindAttachment(const Collider& collider) const {
  for (const Node* n = &collider.node(); n; n = n->parent())
    for (const auto& component : n->gameObject()->components())
      if (const auto* rb = dynamic_cast<const Rigidbody*>(component.get()))
        if (BodyRec* rec = bodies_.Find(rb->handle_)) return rec;
  return nullptr;
}

bool WorldImpl::Resolve(ColliderRec& c) {
  c.resolve = false;
  BodyRec* target = FindAttachment(*c.collider);
  if (target == c.attached) return false;
  if (c.attached) {
    EraseValue(c.attached->attached, &c);
    MarkHostDirty(c);
  }
  DropPart(c);
  c.attached = target;
  if (target) {
    target->attached.push_back(&c);
    MarkHostDirty(c);
  }
  c.soloDirty = true;
  return true;
}

void WorldImpl::RebuildStructure() {
  structureDirty_ = false;
  const bool all = resolveAll_;
  resolveAll_ = false;
  std::vector<ColliderRec*> colliders;
  colliders_.ForEach([&](ColliderRec& c) { colliders.push_back(&c); });
  for (ColliderRec* c : colliders)
    if (all || c->resolve) Resolve(*c);

  std::vector<uint64_t> dirty;
  dirty.swap(dirtyBodies_);
  for (uint64_t h : dirty)
    if (BodyRec* b = bodies_.Find(h); b && b->dirty) RebuildRigid(*b);

  for (ColliderRec* c : colliders)
    if (c->soloDirty) RebuildSolo(*c);

  std::vector<uint64_t> joints;
  joints.swap(dirtyJoints_);
  for (uint64_t h : joints)
    if (JointRec* j = joints_.Find(h); j && j->dirty) RebuildJoint(*j);

  if (orderDirty_) SortRigidOrder();
}

void WorldImpl::SortRigidOrder() {
  orderDirty_ = false;
  rigidOrder_.clear();
  bodies_.ForEach([&](BodyRec& b) {
    if (!b.object) return;
    b.depth = Depth(b.owner->node());
    rigidOrder_.push_back(&b);
  });
  std::stable_sort(rigidOrder_.begin(), rigidOrder_.end(),
                   [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
}

void WorldImpl::RebuildRigid(BodyRec& body) {
  body.dirty = false;
  RemoveFromWorld(body);
  std::vector<ColliderRec*> solid, triggers;
  for (ColliderRec* c : body.attached) (c->collider->isTrigger() ? triggers : solid).push_back(c);
  auto byOrder = [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; };
  std::sort(solid.begin(), solid.end(), byOrder);
  std::sort(triggers.begin(), triggers.end(), byOrder);
  // Triggers of a body that also has solid colliders ride along as objects of their own.
  body.parts = solid.empty() ? triggers : solid;
  body.noResponse = solid.empty() && !triggers.empty();
  for (ColliderRec* c : body.parts) {
    if (c->solo) {
      RemoveFromWorld(*c->solo);
      UnlistObject(*c->solo);
      c->solo.reset();
    }
    c->host = &body;
    c->soloDirty = false;
    c->seenVersion = CleanVersion(*c->node);
  }
  if (!solid.empty())
    for (ColliderRec* c : triggers) {
      if (c->host == &body) c->host = nullptr;
      c->soloDirty = true;
    }

  BuildShape(body);
  Rigidbody& rb = *body.rigidbody;
  if (!body.object) {
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, body.shape.get(),
                                                  body.localInertia * rb.mass_);
    body.object = std::make_unique<btRigidBody>(info);
    body.object->setUserPointer(&body);
  } else {
    body.rigid()->setCollisionShape(body.shape.get());
  }
  const btTransform frame = NodeFrame(*body.owner) * body.comOffset;
  body.rigid()->setWorldTransform(frame);
  body.rigid()->setInterpolationWorldTransform(frame);
  body.seenVersion = CleanVersion(body.owner->node());
  ApplySettings(body);
  if (!body.created) {
    body.created = true;
    if (!body.kinematic) {
      body.rigid()->setLinearVelocity(ToBt(rb.velocity_) * body.rigid()->getLinearFactor());
      body.rigid()->setAngularVelocity(ToBt(rb.angularVelocity_) *
                                       body.rigid()->getAngularFactor());
    }
  }
  AddToWorld(body);
  orderDirty_ = true;
  // The centre of mass may have moved: the joints take their frames from it.
  for (JointRec* j : body.joints) {
    j->dirty = true;
    dirtyJoints_.push_back(j->handle);
  }
}

void WorldImpl::ApplySettings(BodyRec& body) {
  btRigidBody* b = body.rigid();
  if (!b) return;
  const Rigidbody& rb = *body.rigidbody;
  const bool switched = body.kinematic != rb.isKinematic_;
  const bool readd = switched && body.inWorld;
  if (readd) RemoveFromWorld(body);
  body.kinematic = rb.isKinematic_;

  b->setLinearFactor(btVector3(rb.freezePositionX_ ? 0 : 1, rb.freezePositionY_ ? 0 : 1,
                               rb.freezePositionZ_ ? 0 : 1));
  b->setAngularFactor(btVector3(rb.freezeRotationX_ ? 0 : 1, rb.freezeRotationY_ ? 0 : 1,
                                rb.freezeRotationZ_ ? 0 : 1));
  const float mass = std::max(rb.mass_, kMinMass);
  if (body.kinematic)
    b->setMassProps(0.0f, btVector3(0, 0, 0));
  else
    b->setMassProps(mass, body.localInertia * mass);
  int flags = b->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.noResponse) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->setCollisionFlags(flags);
  b->updateInertiaTensor();
  b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->setGravity(rb.useGravity_ && !body.kinematic ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
  b->setDamping(DampingFor(rb.drag_, stepDt_), DampingFor(rb.angularDrag_, stepDt_));
  b->setSleepingThresholds(kSleepLinear, kSleepAngular);
  UpdateContinuous(body);
  if (switched) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->setInterpolationWorldTransform(b->getWorldTransform());
  }
  if (body.kinematic) {
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (switched) b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
  if (readd) AddToWorld(body);
}

void WorldImpl::UpdateContinuous(BodyRec& body) {
  // Bullet stops a fast body at the first thing in its way, which tears jointed bodies from
  // their joints: those are left to their joints (fast triggers are swept for them all the
  // same).
  btRigidBody* b = body.rigid();
  if (!body.kinematic && body.sweepRadius > 0.0f && body.joints.empty()) {
    b->setCcdMotionThreshold(body.sweepRadius);
    b->setCcdSweptSphereRadius(0.9f * body.sweepRadius);
  } else {
    b->setCcdMotionThreshold(0.0f);
  }
}

void WorldImpl::RebuildSolo(ColliderRec& c) {
  c.soloDirty = false;
  if (c.attached && c.host == c.attached) return;  // a part of its body's shape
  const bool follower = c.attached != nullptr;
  if (!c.solo) {
    c.solo = std::make_unique<BodyRec>();
    c.solo->owner = c.collider->gameObject();
    ListObject(*c.solo);
  } else {
    RemoveFromWorld(*c.solo);
  }
  BodyRec& s = *c.solo;
  s.kind = follower ? BodyRec::Kind::Follower : BodyRec::Kind::Static;
  s.rigidbody = follower ? c.attached->rigidbody : nullptr;
  s.parts = {&c};
  s.noResponse = c.collider->isTrigger();
  BuildShape(s);
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserPointer(&s);
  }
  s.object->setCollisionShape(s.shape.get());
  int flags =
      follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.noResponse) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  s.object->forceActivationState(follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.object->setWorldTransform(NodeFrame(*s.owner) * s.comOffset);
  c.host = &s;
  s.seenVersion = CleanVersion(s.owner->node());
  c.seenVersion = s.seenVersion;
  AddToWorld(s);
  if (!follower) WakeAround(*s.object);
}

void WorldImpl::DestroyConstraint(JointRec& j) {
  if (j.constraint) {
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  for (BodyRec* body : {j.a, j.b})
    if (body) {
      EraseValue(body->joints, &j);
      UpdateContinuous(*body);
    }
  j.a = j.b = nullptr;
}

void WorldImpl::RebuildJoint(JointRec& j) {
  j.dirty = false;
  DestroyConstraint(j);
  Joint& joint = *j.joint;
  const Rigidbody* own = joint.GetComponent<Rigidbody>();
  BodyRec* a = own ? bodies_.Find(own->handle_) : nullptr;
  if (!a || !a->object) {
    if (!j.warned)
      Debug::Warn("physics", joint.typeName() + " on " + joint.gameObject()->name() +
                                 " needs an enabled Rigidbody on its object; it holds nothing");
    j.warned = true;
    return;
  }
  // Without its connected body in the world the joint waits for it.
  Rigidbody* other = joint.connected_.alive();
  BodyRec* b = other ? bodies_.Find(other->handle_) : nullptr;
  if (other && (!b || !b->object)) return;
  if (b == a) {
    if (!j.warned)
      Debug::Warn("physics", joint.typeName() + " on " + joint.gameObject()->name() +
                                 " is connected to its own body; it holds nothing");
    j.warned = true;
    return;
  }
  const uint64_t with = other ? other->instanceId() : 0;
  if (!j.framesKnown || j.framedWith != with) {
    j.frameA = JointFrame(joint);
    const btTransform world = NodeFrame(*a->owner) * j.frameA;
    j.frameB = b ? NodeFrame(*b->owner).inverse() * world : world;
    j.framesKnown = true;
    j.framedWith = with;
  }
  const btTransform inA = a->comOffset.inverse() * j.frameA;
  const btTransform inB = b ? b->comOffset.inverse() * j.frameB : j.frameB;
  j.constraint = MakeConstraint(joint, *a->rigid(),
                                b ? *b->rigid() : btTypedConstraint::getFixedBody(), inA, inB);
  world_->addConstraint(j.constraint.get(), !joint.enableCollision_);
  j.a = a;
  j.b = b;
  for (BodyRec* body : {a, b})
    if (body) {
      body->joints.push_back(&j);
      UpdateContinuous(*body);
      body->rigid()->activate(true);
    }
}

void WorldImpl::ListObject(BodyRec& body) {
  body.listIndex = objects_.size();
  objects_.push_back(&body);
}

void WorldImpl::UnlistObject(BodyRec& body) {
  if (body.listIndex >= objects_.size() || objects_[body.listIndex] != &body) return;
  objects_[body.listIndex] = objects_.back();
  objects_[body.listIndex]->listIndex = body.listIndex;
  objects_.pop_back();
  body.listIndex = SIZE_MAX;
  EraseValue(rigidOrder_, &body);
  EraseValue(sweeps_, &body);
}

void WorldImpl::AddToWorld(BodyRec& body) {
  if (body.inWorld || !body.object) return;
  body.layer = body.owner->layer();
  const int group = static_cast<int>(1u << body.layer);
  const int mask = static_cast<int>(settings_.collisionMatrix[static_cast<size_t>(body.layer)]);
  if (btRigidBody* b = body.rigid())
    world_->addRigidBody(b, group, mask);
  else
    world_->addCollisionObject(body.object.get(), group, mask);
  world_->updateSingleAabb(body.object.get());
  body.inWorld = true;
  if (body.noResponse) triggers_.push_back(&body);
}

void WorldImpl::RemoveFromWorld(BodyRec& body) {
  if (!body.inWorld) return;
  if (btRigidBody* b = body.rigid())
    world_->removeRigidBody(b);
  else
    world_->removeCollisionObject(body.object.get());
  body.inWorld = false;
  EraseValue(triggers_, &body);
}

// --- nodes and bodies -----------------------------------------------------------------------

void WorldImpl::SyncFromNodes() {
  Flush();
  bool changed = false;
  colliders_.ForEach([&](ColliderRec& c) {
    const Node& n = *c.node;
    if (n.poseVersion() == c.seenVersion) return;
    c.seenVersion = CleanVersion(n);
    if (FindAttachment(*c.collider) != c.attached) {
      c.resolve = true;
      changed = true;
      return;
    }
    const Vec3 scale = n.lossyScale();
    bool reshape = glm::any(glm::notEqual(scale, c.seenScale));
    if (!reshape && c.host && c.host->kind == BodyRec::Kind::Rigid &&
        c.host->owner != c.collider->gameObject()) {
      Vec3 at;
      Quat turn;
      PlaceUnder(*c.host->owner, n, at, turn);
      reshape = glm::length(at - c.seenOffset) > 1e-5f ||
                std::abs(std::abs(glm::dot(turn, c.seenTurn)) - 1.0f) > 1e-6f;
    }
    if (reshape) {
      c.seenScale = scale;
      c.soloDirty = true;
      MarkHostDirty(c);
      changed = true;
    }
  });
  if (changed) {
    structureDirty_ = true;
    orderDirty_ = true;
    RebuildStructure();
  }
  for (BodyRec* b : objects_) {
    if (!b->inWorld) continue;
    if (b->owner->layer() != b->layer) {
      RemoveFromWorld(*b);
      AddToWorld(*b);
    }
    const Node& n = b->owner->node();
    if (n.poseVersion() == b->seenVersion) continue;
    const btTransform was = b->object->getWorldTransform();
    Teleport(*b);
    if (b->kind == BodyRec::Kind::Rigid && b->kinematic) {
      const bool moving = Time::frameCount() - b->codeMoveFrame <= kMovingFrames;
      b->codeMoveFrame = Time::frameCount();
      const float moved = (b->object->getWorldTransform().getOrigin() - was.getOrigin()).length();
      if (!b->sweeping && !triggers_.empty() && moved > b->sweepRadius &&
          (moving || moved < kTeleportDistance)) {
        b->sweepFrom = was;
        b->sweeping = true;
      }
    }
    b->seenVersion = CleanVersion(n);
    // A body moved under another body's node is written back after it from now on.
    if (b->kind == BodyRec::Kind::Rigid && Depth(n) != b->depth) orderDirty_ = true;
  }
  if (orderDirty_) SortRigidOrder();
}

void WorldImpl::Teleport(BodyRec& body) {
  const btTransform frame = NodeFrame(*body.owner) * body.comOffset;
  if (btRigidBody* b = body.rigid()) {
    b->setWorldTransform(frame);
    b->setInterpolationWorldTransform(frame);
    if (!body.kinematic) b->activate(true);
  } else {
    body.object->setWorldTransform(frame);
  }
  // Bodies resting on a static collider wake when it leaves, and where it arrives.
  const bool wake = body.kind == BodyRec::Kind::Static;
  if (wake) WakeAround(*body.object);
  world_->updateSingleAabb(body.object.get());
  if (wake) WakeAround(*body.object);
}

void WorldImpl::WakeAround(const btCollisionObject& object) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (auto* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject()) b->activate(true);
      return true;
    }
  } waker;
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (proxy) broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void WorldImpl::ApplyMoves() {
  for (BodyRec* body : rigidOrder_) {
    if (!body->inWorld || (!body->hasMovePosition && !body->hasMoveRotation)) continue;
    btRigidBody* b = body->rigid();
    Node& n = body->owner->node();
    const Vec3 p = body->hasMovePosition ? body->movePosition : n.position();
    const Quat q = body->hasMoveRotation ? body->moveRotation : n.rotation();
    body->hasMovePosition = body->hasMoveRotation = false;
    const btTransform to = ToBt(p, q) * body->comOffset;
    if (body->kinematic) {
      // Bullet gives a kinematic body the velocity from its last pose to this one, so that it
      // carries what it touches along.
      const btTransform from = b->getInterpolationWorldTransform();
      if (!body->sweeping && !triggers_.empty() && body->sweepRadius > 0.0f &&
          (to.getOrigin() - from.getOrigin()).length() > body->sweepRadius) {
        body->sweepFrom = from;
        body->sweeping = true;
      }
      b->setWorldTransform(to);
    } else {
      b->setWorldTransform(to);
      b->setInterpolationWorldTransform(to);
      b->activate(true);
    }
    world_->updateSingleAabb(b);
    n.SetPose(p, q);
    body->seenVersion = CleanVersion(n);
  }
}

void WorldImpl::PrepareStep() {
  const bool sweep = !triggers_.empty();
  sweeps_.clear();
  for (BodyRec* body : rigidOrder_) {
    if (!body->inWorld) continue;
    btRigidBody* b = body->rigid();
    body->preStepVelocity =
        b->isActive() || body->kinematic ? b->getLinearVelocity() : btVector3(0, 0, 0);
    if (body->kinematic) {
      if (body->sweeping) sweeps_.push_back(body);
      continue;
    }
    body->sweeping = false;
    if (sweep && b->isActive() && body->sweepRadius > 0.0f) {
      // Decided after the step from the distance actually moved.
      body->sweepFrom = b->getWorldTransform();
      body->sweeping = true;
      sweeps_.push_back(body);
    }
  }
}

void WorldImpl::WriteBack() {
  for (BodyRec* body : rigidOrder_) {
    if (body->kinematic || !body->inWorld) continue;
    const btRigidBody* b = body->rigid();
    Node& n = body->owner->node();
    // A body at rest keeps its pose; its node is written only when a parent body's write has
    // just carried it away.
    if (!b->isActive() && body->preStepVelocity.isZero() && CleanVersion(n) == body->seenVersion)
      continue;
    const btTransform t = b->getWorldTransform() * body->comOffset.inverse();
    n.SetPose(ToVec3(t.getOrigin()), ToQuat(t.getRotation()));
    body->seenVersion = CleanVersion(n);
    for (ColliderRec* part : body->parts)
      if (part)
        part->seenVersion = part->node == &n ? body->seenVersion : CleanVersion(*part->node);
  }
}

void WorldImpl::Step(float dt) {
  stepDt_ = dt;
  SyncFromNodes();
  ApplyMoves();
  PrepareStep();
  if (settings_.substeps > 1)
    world_->stepSimulation(dt, settings_.substeps, dt / static_cast<float>(settings_.substeps));
  else
    world_->stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  contacts_.Begin();
  CollectContacts();
  SweepTriggers();
  const std::vector<ContactTracker::Touch> began = contacts_.Finish();
  for (BodyRec* body : sweeps_) body->sweeping = false;
  sweeps_.clear();
  Deliver(began);
}

void WorldImpl::SceneUnloaded() { contacts_.Clear(); }

WorldImpl::Counts WorldImpl::counts() const {
  Counts c;
  c.bodies = bodies_.size();
  c.colliders = colliders_.size();
  joints_.ForEach([&](const JointRec& j) { c.joints += j.constraint ? 1 : 0; });
  c.contacts = contacts_.touching();
  c.steps = steps_;
  c.triggerEntries = triggerEntries_;
  c.collisionEntries = collisionEntries_;
  return c;
}

WorldImpl::Soundness WorldImpl::soundness() const {
  Soundness s;
  joints_.ForEach([&](const JointRec& j) {
    if (!j.constraint) return;
    const btVector3 a =
        (j.a->rigid()->getWorldTransform() * j.a->comOffset.inverse() * j.frameA).getOrigin();
    const btVector3 b =
        j.b ? (j.b->rigid()->getWorldTransform() * j.b->comOffset.inverse() * j.frameB).getOrigin()
            : j.frameB.getOrigin();
    const float gap = (a - b).length();
    if (std::isfinite(gap)) s.maxJointStretch = std::max(s.maxJointStretch, gap);
  });
  bodies_.ForEach([&](const BodyRec& b) {
    const btRigidBody* r = b.rigid();
    if (!r) return;
    const btVector3& p = r->getWorldTransform().getOrigin();
    const btQuaternion q = r->getOrientation();
    const btVector3& v = r->getLinearVelocity();
    const float sum = p.x() + p.y() + p.z() + q.x() + q.y() + q.z() + q.w() + v.x() + v.y() + v.z();
    if (!std::isfinite(sum)) ++s.nonFinite;
  });
  return s;
}

}  // namespace engine::internal

// --- contacts -------------------------------------------------------------------------------

namespace engine::internal {
namespace {

// Calls `call` on the enabled components of `self`'s object, then of its body's object when
// the collider sits on a child of it. Components may disable or destroy things meanwhile.
template <class F>
void SendTo(Collider& self, Rigidbody* body, F&& call) {
  std::vector<Weak<GameObject>> targets{self.gameObject()};
  if (body && body->gameObject() != self.gameObject()) targets.push_back(body->gameObject());
  for (const Weak<GameObject>& target : targets) {
    GameObject* o = target.alive();
    if (!o) continue;
    std::vector<Weak<Component>> receivers;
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
      contacts_.Add(ca->collider->instanceId(), cb->collider->instanceId(),
                    {ca, cb, p.getPositionWorldOnB(), p.m_normalWorldOnB}, firm);
      if (single && firm) break;
    }
  }
}

void WorldImpl::SweepTriggers() {
  for (BodyRec* body : sweeps_) {
    if (!body->inWorld) continue;
    const btTransform from = body->sweepFrom;
    const btTransform to = body->rigid()->getWorldTransform();
    if ((to.getOrigin() - from.getOrigin()).length() <= body->sweepRadius) continue;
    ColliderRec* own = nullptr;
    for (ColliderRec* p : body->parts)
      if (p && !own) own = p;
    if (!own) continue;
    btSphereShape sphere(body->sweepRadius);
    const btConvexShape* cast =
        body->shape->isConvex() ? static_cast<const btConvexShape*>(body->shape.get()) : &sphere;
    btVector3 lo, hi, lo2, hi2;
    cast->getAabb(from, lo, hi);
    cast->getAabb(to, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    for (BodyRec* trigger : triggers_) {
      if (trigger == body || !PairAllowed(*body, *trigger)) continue;
      const btBroadphaseProxy* proxy = trigger->object->getBroadphaseHandle();
      if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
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
      contacts_.Add(own->collider->instanceId(), other->collider->instanceId(),
                    {own, other, first.point, first.normal}, true);
    }
  }
}

void WorldImpl::Deliver(const std::vector<ContactTracker::Touch>& began) {
  struct Event {
    Weak<Collider> a, b;
    Weak<Rigidbody> bodyA, bodyB;
    bool trigger;
    Vec3 point, normal;  // normal from b towards a
    Vec3 velocityA, velocityB;
  };
  std::vector<Event> events;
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
  for (const Event& e : events) {
    Collider* a = e.a.alive();
    Collider* b = e.b.alive();
    if (!a || !b) continue;
    if (e.trigger) {
      ++triggerEntries_;
      SendTo(*a, e.bodyA.alive(), [&](Component& c) {
        if (Collider* other = e.b.alive()) c.OnTriggerEnter(*other);
      });
      if (Collider* self = e.b.alive())
        SendTo(*self, e.bodyB.alive(), [&](Component& c) {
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
    SendTo(*a, e.bodyA.alive(), [&](Component& c) {
      Collider* self = e.a.alive();
      Collider* other = e.b.alive();
      if (!self || !other) return;
      Collision hit =
          collisionFor(self, other, e.bodyB.alive(), e.point, e.normal, e.velocityB - e.velocityA);
      c.OnCollisionEnter(hit);
    });
    if (Collider* self = e.b.alive())
      SendTo(*self, e.bodyB.alive(), [&](Component& c) {
        Collider* me = e.b.alive();
        Collider* other = e.a.alive();
        if (!me || !other) return;
        Collision hit =
            collisionFor(me, other, e.bodyA.alive(), e.point, -e.normal, e.velocityA - e.velocityB);
        c.OnCollisionEnter(hit);
      });
  }
}

// --- queries --------------------------------------------------------------------------------

bool WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, bool hitTriggers, RaycastHit* hit) {
  SyncFromNodes();
  const float length = glm::length(direction);
  if (!(length > 1e-8f) || !(maxDistance > 0.0f)) return false;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * reach);
  struct Ray : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = true;
    ColliderRec* best = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return RecOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      ColliderRec* c = PartAt(RecOf(r.m_collisionObject),
                              r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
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
    hit->normal = ray.normal.fuzzyZero() ? Vec3(0.0f) : ToVec3(ray.normal.normalized());
    hit->distance = ray.m_closestHitFraction * reach;
  }
  return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                bool hitTriggers) {
  SyncFromNodes();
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
      return RecOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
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
  std::sort(overlap.found.begin(), overlap.found.end(),
            [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; });
  overlap.found.erase(std::unique(overlap.found.begin(), overlap.found.end()), overlap.found.end());
  std::vector<Collider*> out;
  out.reserve(overlap.found.size());
  for (ColliderRec* c : overlap.found) out.push_back(c->collider);
  return out;
}

}  // namespace engine::internal
