// Building Bullet's objects: bodies and their shapes, static colliders, joints, and their place
// in the world.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/joint_builder.h"
#include "engine/physics/internal/shape_builder.h"
#include "engine/physics/internal/world_common.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"

namespace engine::internal {
namespace {

// Bodies slower than these (units/s, rad/s) for two seconds go to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Bullet takes a mass of zero for a static body, so masses are raised to this. It also keeps a
// group's limit above zero: a lightest mass of 0 counts as 1e-4 and gives a limit of 0.1.
constexpr float kMinMass = 1e-4f;
// Bodies tied by joints (directly or through others) are simulated within this ratio of the
// lightest of them: Bullet's solver gives non-finite poses to a chain of far unequal masses.
constexpr float kMaxJointedMassRatio = 1000.0f;

// Bullet damps v by (1 - d)^dt; we want v / (1 + drag × dt) per step.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  // Solves (1 - d)^dt = 1 / (1 + drag × dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
  // about 0.628; Bullet then keeps 0.372^0.02, about 0.980, of the speed per step, which is 1 /
  // 1.02.
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// Queues the body the collider is attached to, by handle, so that one removed before the build is
// simply not found. Queueing it twice does no harm: the first rebuild clears `dirty`.
void WorldImpl::MarkHostDirty(ColliderRec& c) {
  if (!c.attached) return;
  c.attached->dirty = true;
  dirtyBodies_.push_back(c.attached->handle);
  structureDirty_ = true;
}

void WorldImpl::DropPart(ColliderRec& c) {
  // The slot is set to null, not erased, so the other parts keep the indexes by which hits on the
  // shape name them until the body is rebuilt.
  if (c.host && c.host != c.solo.get())
    for (ColliderRec*& p : c.host->parts)
      if (p == &c) p = nullptr;
  c.host = nullptr;
}

BodyRec* WorldImpl::FindAttachment(const Collider& collider) const {
  // The nearest body wins, starting at the collider's own node. A Rigidbody without a record in
  // bodies_ is passed over and the search goes on upwards.
  for (const Node* n = &collider.node(); n; n = n->parent())
    for (const auto& component : n->gameObject()->components())
      if (const auto* rb = dynamic_cast<const Rigidbody*>(component.get()))
        if (BodyRec* rec = bodies_.Find(rb->handle_)) return rec;
  return nullptr;
}

// Finds the collider's body again and, when it differs, queues both the old and the new one for
// rebuilding. Returns whether it differed.
bool WorldImpl::Resolve(ColliderRec& c) {
  c.resolve = false;
  TakeAncestors(*c.node, c.ancestors);
  BodyRec* target = FindAttachment(*c.collider);
  if (target == c.attached) return false;
  if (c.attached) {
    EraseValue(c.attached->attached, &c);
    // MarkHostDirty works on c.attached, so the old body must be marked before the pointer changes
    // and the new one after.
    MarkHostDirty(c);
  }
  DropPart(c);
  c.attached = target;
  if (target) {
    target->attached.push_back(&c);
    MarkHostDirty(c);
  }
  // Set even when a body was found: RebuildRigid clears it for the colliders it takes into its
  // shape, and RebuildSolo builds an object for the rest.
  c.soloDirty = true;
  return true;
}

// The stages run in order of need: attachments decide the bodies' parts, bodies decide which
// colliders need objects of their own, joints need finished bodies, and mass limits need finished
// joints.
void WorldImpl::RebuildStructure() {
  structureDirty_ = false;
  // Rebuilt objects are placed again, triggers among them.
  triggerBoundsStale_ = true;
  const bool all = resolveAll_;
  resolveAll_ = false;
  std::vector<ColliderRec*> colliders;
  colliders_.ForEach([&](ColliderRec& c) { colliders.push_back(&c); });
  for (ColliderRec* c : colliders)
    if (all || c->resolve) Resolve(*c);

  std::vector<uint64_t> dirty;
  // Taken after resolving, so bodies that just gained or lost a collider are built in this pass
  // too.
  dirty.swap(dirtyBodies_);
  for (uint64_t h : dirty)
    if (BodyRec* b = bodies_.Find(h); b && b->dirty) RebuildRigid(*b);

  for (ColliderRec* c : colliders)
    if (c->soloDirty) RebuildSolo(*c);

  std::vector<uint64_t> joints;
  // Taken after the bodies are built, because RebuildRigid queues the joints of each body it
  // rebuilds.
  joints.swap(dirtyJoints_);
  for (uint64_t h : joints)
    if (JointRec* j = joints_.Find(h); j && j->dirty) RebuildJoint(*j);

  bodies_.ForEach([](BodyRec& b) {
    // Riders are the attached colliders with an object of their own, such as the triggers of a
    // body that also has solid colliders.
    b.riders.clear();
    for (ColliderRec* c : b.attached)
      if (c->solo && c->host == c->solo.get()) b.riders.push_back(c);
  });
  if (orderDirty_) SortRigidOrder();
  if (jointedMassesDirty_) LimitJointedMasses();
}

void WorldImpl::SortRigidOrder() {
  orderDirty_ = false;
  rigidOrder_.clear();
  bodies_.ForEach([&](BodyRec& b) {
    if (!b.object) return;
    b.depth = Depth(b.owner->node());
    rigidOrder_.push_back(&b);
  });
  // Stable, so bodies of equal depth keep the order bodies_ gives them.
  std::stable_sort(rigidOrder_.begin(), rigidOrder_.end(),
                   [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
  for (BodyRec* b : rigidOrder_) b->carriesOthers = false;
  for (BodyRec* b : rigidOrder_) {
    // Marks each rigid body on a node above a kinematic one. For a kinematic hand under an arm
    // under a torso, both arm and torso are marked if they have bodies. Nodes the pose watch does
    // not follow have no records to look at.
    if (!b->kinematic) continue;
    for (Node* n = b->owner->node().parent(); n; n = n->parent())
      if (const std::optional<uint32_t> key = poseWatch_.KeyOf(*n))
        for (BodyRec* above : nodeRecs_[*key].objects)
          if (above->kind == BodyRec::Kind::Rigid) above->carriesOthers = true;
  }
}

// Builds the body's shape from its attached colliders and gives it to Bullet, keeping the
// btRigidBody from earlier builds, and with it the velocity.
void WorldImpl::RebuildRigid(BodyRec& body) {
  body.dirty = false;
  // Taken out before the shape changes, so that Bullet drops the pairs made with the old one.
  // AddToWorld puts it back once all is set.
  RemoveFromWorld(body);
  std::vector<ColliderRec*> solid, triggers;
  for (ColliderRec* c : body.attached) (c->collider->isTrigger() ? triggers : solid).push_back(c);
  auto byOrder = [](const ColliderRec* x, const ColliderRec* y) { return x->order < y->order; };
  // Sorted so that the first part, whose material the whole body takes, does not depend on the
  // order in which colliders were attached.
  std::sort(solid.begin(), solid.end(), byOrder);
  std::sort(triggers.begin(), triggers.end(), byOrder);
  // Triggers of a body that also has solid colliders ride along as objects of their own.
  body.parts = solid.empty() ? triggers : solid;
  // A body with nothing but triggers is a trigger itself. With two solid colliders and one
  // trigger, the solid two are the parts and the trigger gets its own object.
  body.noResponse = solid.empty() && !triggers.empty();
  for (ColliderRec* c : body.parts) {
    // The collider had an object of its own until now. The world and our lists hold plain pointers
    // to it, so it leaves both before it is freed.
    if (c->solo) {
      RemoveFromWorld(*c->solo);
      UnlistObject(*c->solo);
      c->solo.reset();
    }
    c->host = &body;
    c->soloDirty = false;
    c->seenVersion = c->node->poseVersion();
  }
  if (!solid.empty())
    for (ColliderRec* c : triggers) {
      // A trigger that was part of this shape loses its host. One that already has its own object
      // keeps it, and RebuildSolo uses it again.
      if (c->host == &body) c->host = nullptr;
      c->soloDirty = true;
    }

  BuildShape(body);
  Rigidbody& rb = *body.rigidbody;
  if (!body.object) {
    // localInertia is for a mass of 1, hence the factor. There is no motion state, so Bullet does
    // not write poses back by itself.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, body.shape.get(),
                                                  body.localInertia * rb.mass_);
    body.object = std::make_unique<btRigidBody>(info);
    body.object->setUserPointer(&body);
  } else {
    body.rigid()->setCollisionShape(body.shape.get());
  }
  // Bullet places a body by its centre of mass, so the node's frame is shifted by comOffset.
  const btTransform frame = NodeFrame(*body.owner) * body.comOffset;
  body.rigid()->setWorldTransform(frame);
  body.rigid()->setInterpolationWorldTransform(frame);
  body.seenVersion = body.owner->node().poseVersion();
  ApplySettings(body);
  ApplyMaterial(body);
  // Only the first build hands over the component's starting velocities; later ones must not reset
  // a moving body. The factors, set by ApplySettings above, strip the frozen axes: (3, 4, 0) with
  // y frozen starts as (3, 0, 0).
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

// Can be called at any time after the first build. A change of the kinematic switch takes a body
// out of the world and puts it back with its new flags; during RebuildRigid it is already out, and
// the caller adds it.
void WorldImpl::ApplySettings(BodyRec& body) {
  btRigidBody* b = body.rigid();
  if (!b) return;
  const Rigidbody& rb = *body.rigidbody;
  const bool switched = body.kinematic != rb.isKinematic_;
  const bool readd = switched && body.inWorld;
  if (readd) RemoveFromWorld(body);
  body.kinematic = rb.isKinematic_;
  // Which bodies carry kinematic ones changed.
  if (switched) orderDirty_ = true;

  b->setLinearFactor(btVector3(rb.freezePositionX_ ? 0 : 1, rb.freezePositionY_ ? 0 : 1,
                               rb.freezePositionZ_ ? 0 : 1));
  b->setAngularFactor(btVector3(rb.freezeRotationX_ ? 0 : 1, rb.freezeRotationY_ ? 0 : 1,
                                rb.freezeRotationZ_ ? 0 : 1));
  // groupedMass is the mass the last grouping saw. A new mass or kinematic switch can change the
  // limit of the whole group, not just of this body.
  if (!body.joints.empty() && (switched || rb.mass_ != body.groupedMass))
    jointedMassesDirty_ = true;
  const float mass = SimulatedMass(body);
  body.appliedMass = mass;
  // Warns once per body, and only when the group's limit lowered the mass, not when a tiny mass
  // was raised to kMinMass.
  if (mass != rb.mass_ && rb.mass_ >= kMinMass && !body.warnedMass) {
    body.warnedMass = true;
    char line[200];
    std::snprintf(line, sizeof line,
                  ": mass %g is more than %g times that of a body jointed to it; simulated as %g",
                  static_cast<double>(rb.mass_), static_cast<double>(kMaxJointedMassRatio),
                  static_cast<double>(mass));
    Debug::Warn("physics", "Rigidbody on " + body.owner->name() + line);
  }
  if (body.kinematic)
    b->setMassProps(0.0f, btVector3(0, 0, 0));
  else
    b->setMassProps(mass, body.localInertia * mass);
  // Done after setMassProps, which marks a body of zero mass as static. That flag must go again,
  // or a kinematic body would count as static.
  int flags = b->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.noResponse) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->setCollisionFlags(flags);
  b->updateInertiaTensor();
  // Without this flag addRigidBody would overwrite the body's gravity with the world's, and
  // useGravity would have no effect.
  b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Set after the mass, because Bullet turns the acceleration into a force with the mass the body
  // has at this moment.
  b->setGravity(rb.useGravity_ && !body.kinematic ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
  // The damping is worked out for stepDt_, so it fits only steps of that length.
  b->setDamping(DampingFor(rb.drag_, stepDt_), DampingFor(rb.angularDrag_, stepDt_));
  b->setSleepingThresholds(kSleepLinear, kSleepAngular);
  UpdateContinuous(body);
  // A body that changes kind starts at rest, without speed or forces left over from before.
  if (switched) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->setInterpolationWorldTransform(b->getWorldTransform());
  }
  if (body.kinematic) {
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet's activate() does not lift DISABLE_DEACTIVATION, so a body that was kinematic must be
    // forced out of it or it would never sleep again.
    if (switched) b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
  if (readd) AddToWorld(body);
}

float WorldImpl::SimulatedMass(const BodyRec& body) const {
  // The floor comes first, then the group's limit: with a limit of 500, a mass of 3000 is
  // simulated as 500 and one of 0 as 1e-4.
  return std::min(std::max(body.rigidbody->mass_, kMinMass), body.massLimit);
}

void WorldImpl::LimitJointedMasses() {
  jointedMassesDirty_ = false;
  // Each group of bodies tied together by joints, found by walking the joints.
  std::vector<BodyRec*> all;
  bodies_.ForEach([&](BodyRec& b) {
    b.massGroup = 0;
    all.push_back(&b);
  });
  uint64_t group = 0;
  for (BodyRec* start : all) {
    // A massGroup of 0 means not reached yet; groups count from 1. Bodies without joints stay at
    // 0.
    if (start->massGroup || start->joints.empty()) continue;
    ++group;
    std::vector<BodyRec*> members{start};
    start->massGroup = group;
    // `members` grows while it is walked, so the loop goes by index: each body reached adds those
    // jointed to it until none is new.
    for (size_t i = 0; i < members.size(); ++i)
      for (const JointRec* j : members[i]->joints)
        for (BodyRec* other : {j->a, j->b})
          if (other && !other->massGroup) {
            other->massGroup = group;
            members.push_back(other);
          }
    // A kinematic body holds whatever weighs on it.
    float lightest = std::numeric_limits<float>::max();
    // With masses 0.5, 20 and 3000 the lightest is 0.5, so the limit is 500 and only the third
    // body is simulated lighter than it says.
    for (const BodyRec* m : members)
      if (!m->rigidbody->isKinematic_)
        lightest = std::min(lightest, std::max(m->rigidbody->mass_, kMinMass));
    // A group of kinematic bodies alone leaves `lightest` at the greatest float. The check keeps
    // the product from overflowing, and such a group has no limit in effect.
    for (BodyRec* m : members)
      m->massLimit = lightest < std::numeric_limits<float>::max() / kMaxJointedMassRatio
                         ? lightest * kMaxJointedMassRatio
                         : std::numeric_limits<float>::max();
  }
  for (BodyRec* b : all) {
    if (!b->massGroup) b->massLimit = std::numeric_limits<float>::max();
    // Noted before ApplySettings, which would otherwise see a changed mass and ask for another
    // grouping.
    b->groupedMass = b->rigidbody->mass_;
    // Only bodies whose simulated mass really changes are written again, because ApplySettings
    // also wakes them.
    if (b->rigid() && !b->kinematic && SimulatedMass(*b) != b->appliedMass) ApplySettings(*b);
  }
}

void WorldImpl::ApplyMaterial(BodyRec& body) {
  if (!body.object) return;
  const PhysicsMaterial* material = nullptr;
  for (const ColliderRec* part : body.parts)
    if (part) {
      // The first part left decides, even when it names no material: the defaults apply then, and
      // later parts are not asked.
      material = part->collider->material();
      break;
    }
  body.object->setFriction(material ? material->friction() : PhysicsMaterial::kDefaultFriction);
  body.object->setRestitution(material ? material->bounciness()
                                       : PhysicsMaterial::kDefaultBounciness);
  // The pointer and version are kept so that FollowMaterials can tell when this material has been
  // edited.
  body.material = material;
  body.materialVersion = material ? material->version() : 0;
}

void WorldImpl::FollowMaterials() {
  // One counter covers all materials, so a step in which none changed costs a single comparison.
  if (materialChanges_ == PhysicsMaterial::changes()) return;
  materialChanges_ = PhysicsMaterial::changes();
  for (BodyRec* b : objects_)
    if (b->material && b->material->version() != b->materialVersion) ApplyMaterial(*b);
}

void WorldImpl::UpdateContinuous(BodyRec& body) {
  // Bullet stops a fast body at the first thing in its way, which tears jointed bodies from
  // their joints: those are left to their joints (fast triggers are swept for them all the
  // same).
  btRigidBody* b = body.rigid();
  // With a sweepRadius of 0.5, a body that moves more than 0.5 in a step is swept with a sphere of
  // radius 0.45. A threshold of 0 turns the sweep off. The test reads body.joints, so call this
  // again after joints are added or removed.
  if (!body.kinematic && body.sweepRadius > 0.0f && body.joints.empty()) {
    b->setCcdMotionThreshold(body.sweepRadius);
    b->setCcdSweptSphereRadius(0.9f * body.sweepRadius);
  } else {
    b->setCcdMotionThreshold(0.0f);
  }
}

// Gives a collider that is no part of a body's shape its own collision object: a follower when it
// is attached to a body, otherwise a static one.
void WorldImpl::RebuildSolo(ColliderRec& c) {
  c.soloDirty = false;
  if (c.attached && c.host == c.attached) return;  // a part of its body's shape
  const bool follower = c.attached != nullptr;
  if (!c.solo) {
    c.solo = std::make_unique<BodyRec>();
    c.solo->owner = c.collider->gameObject();
    // Needs the owner set above, since the object is listed under its owner's node.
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
  // A follower is kept awake because its body may carry it at any time; a static object has
  // nothing to simulate and rests.
  s.object->forceActivationState(follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.object->setWorldTransform(NodeFrame(*s.owner) * s.comOffset);
  ApplyMaterial(s);
  c.host = &s;
  s.seenVersion = s.owner->node().poseVersion();
  c.seenVersion = s.seenVersion;
  AddToWorld(s);
  // Sleeping bodies would not notice a static collider that appears or changes beside them, so
  // those whose bounds meet it are woken.
  if (!follower) WakeAround(*s.object);
}

void WorldImpl::DestroyConstraint(JointRec& j) {
  if (j.constraint) {
    // The world keeps a plain pointer to the constraint, so it is removed there before it is
    // freed.
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  for (BodyRec* body : {j.a, j.b})
    if (body) {
      // Erased before UpdateContinuous, which turns sweeping on again only once the body has no
      // joints left.
      EraseValue(body->joints, &j);
      UpdateContinuous(*body);
      jointedMassesDirty_ = true;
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
  // An id of 0 stands for the world, when there is no live connected body.
  const uint64_t with = other ? other->instanceId() : 0;
  // The rest pose is kept over rebuilds, so a new shape or mass does not make the joint settle
  // wherever the bodies happen to be. It is taken again only for another connected body or when
  // framesKnown was cleared.
  if (!j.framesKnown || j.framedWith != with) {
    j.frameA = JointFrame(joint);
    const btTransform world = NodeFrame(*a->owner) * j.frameA;
    // The same anchor seen from the other body. Without rotation, with this body at x = 2, its
    // anchor 1 further along x and the other body at x = 5, the anchor lies at x = 3 and frameB is
    // at -2.
    j.frameB = b ? NodeFrame(*b->owner).inverse() * world : world;
    j.framesKnown = true;
    j.framedWith = with;
  }
  // The kept frames are relative to the nodes, while Bullet wants them from the centre of mass. A
  // shifted centre therefore needs only this step again. With no second body frameB is already in
  // world space.
  const btTransform inA = a->comInverse * j.frameA;
  const btTransform inB = b ? b->comInverse * j.frameB : j.frameB;
  j.constraint = MakeConstraint(joint, *a->rigid(),
                                b ? *b->rigid() : btTypedConstraint::getFixedBody(), inA, inB);
  // The second argument tells Bullet to ignore collisions between the two bodies, hence the
  // negation.
  world_->addConstraint(j.constraint.get(), !joint.enableCollision_);
  j.a = a;
  j.b = b;
  for (BodyRec* body : {a, b})
    if (body) {
      // Both bodies list the joint, which is what the mass grouping walks and what turns their
      // sweeping off. An anchor in the world has no record to tell.
      body->joints.push_back(&j);
      UpdateContinuous(*body);
      jointedMassesDirty_ = true;
      body->rigid()->activate(true);
    }
}

void WorldImpl::ListObject(BodyRec& body) {
  // The object remembers its place in objects_ so that UnlistObject can remove it without a
  // search.
  body.listIndex = objects_.size();
  objects_.push_back(&body);
  body.serial = nextSerial_++;
  body.nodeKey = RecordNode(body.owner->node());
  nodeRecs_[body.nodeKey].objects.push_back(&body);
}

void WorldImpl::UnlistObject(BodyRec& body) {
  // Does nothing for an object that is not listed, so it may be called twice.
  if (body.listIndex >= objects_.size() || objects_[body.listIndex] != &body) return;
  objects_[body.listIndex] = objects_.back();
  // The last object takes the freed place and must learn its new index. When the body is itself
  // the last one this writes its own index, which is reset below.
  objects_[body.listIndex]->listIndex = body.listIndex;
  objects_.pop_back();
  body.listIndex = SIZE_MAX;
  // These lists hold plain pointers too and must forget the object before it is freed. triggers_
  // is not among them: RemoveFromWorld clears that one, so it has to be called as well.
  EraseValue(rigidOrder_, &body);
  EraseValue(sweeps_, &body);
  EraseValue(queryPlaced_, &body);
  EraseValue(carried_, &body);
  EraseValue(nodeRecs_[body.nodeKey].objects, &body);
  // Comes after the erase above, because the node's records go only once nothing of ours is on it.
  ReleaseNode(body.nodeKey);
}

void WorldImpl::AddToWorld(BodyRec& body) {
  if (body.inWorld || !body.object) return;
  // The group and mask are fixed when the object is added, so after a change of layer it must be
  // removed and added again. Layer 3 gives group 8.
  body.layer = body.owner->layer();
  const int group = static_cast<int>(1u << body.layer);
  const int mask = static_cast<int>(settings_.collisionMatrix[static_cast<size_t>(body.layer)]);
  if (btRigidBody* b = body.rigid())
    world_->addRigidBody(b, group, mask);
  else
    world_->addCollisionObject(body.object.get(), group, mask);
  world_->updateSingleAabb(body.object.get());
  body.inWorld = true;
  // triggers_ holds just the triggers that are in the world, so it is filled here and emptied in
  // RemoveFromWorld.
  if (body.noResponse) triggers_.push_back(&body);
  NoteTriggerMoved(body);
}

void WorldImpl::RemoveFromWorld(BodyRec& body) {
  // Callers need not know whether the object is in the world, which lets the rebuilds call this
  // without asking.
  if (!body.inWorld) return;
  if (btRigidBody* b = body.rigid())
    world_->removeRigidBody(b);
  else
    world_->removeCollisionObject(body.object.get());
  body.inWorld = false;
  EraseValue(triggers_, &body);
  NoteTriggerMoved(body);
}

}  // namespace engine::internal
