/*
 * Keeps a second Bullet world in step with the game's, so that the cost of the physics alone can
 * be measured on the same bodies and joints. Follow compares the source world with the copies made
 * so far and writes the differences into a Step; Apply plays a Step into the bare world. Recording
 * and replaying are separate: RecordStep and then RecordStates fill the newest Step while the game
 * runs, and RunRecorded later applies the Steps in order and times the simulation between them.
 * The lookup tables therefore describe the source as last recorded, which can be ahead of what the
 * bare world holds. Copies stay owned here after they leave the tables, so the pointers in waiting
 * Steps remain valid.
 */
#include "bench/game/bare_world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/engine.h"

namespace bench {

namespace {
// Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000,000 ns give 2000 + 500 =
// 2500.
double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

// CPU time of the calling thread only, so time spent waiting or preempted is not counted.
double ThreadCpuMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }
// Elapsed time, waiting included; only differences between two readings mean anything.
double MonotonicMs() { return ClockMs(CLOCK_MONOTONIC); }

namespace {

// Builds the same kind of joint between the copies `a` and `b`. The frames are relative to each
// body, so they carry over unchanged, provided the bodies come in the source joint's order.
std::unique_ptr<btTypedConstraint> CopyJoint(btTypedConstraint& c, btRigidBody& a, btRigidBody& b) {
  if (auto* cone = dynamic_cast<btConeTwistConstraint*>(&c)) {
    auto k = std::make_unique<btConeTwistConstraint>(a, b, cone->getAFrame(), cone->getBFrame());
    k->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan(),
                cone->getLimitSoftness(), cone->getBiasFactor(), cone->getRelaxationFactor());
    k->setDamping(cone->getDamping());
    for (int axis = 0; axis < 3; ++axis)
      k->setParam(BT_CONSTRAINT_ERP, cone->getParam(BT_CONSTRAINT_ERP, axis), axis);
    return k;
  }
  // A hinge without a limit is left as its constructor made it, free to turn.
  if (auto* hinge = dynamic_cast<btHingeConstraint*>(&c)) {
    auto k = std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(), hinge->getBFrame());
    if (hinge->hasLimit())
      k->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit(), hinge->getLimitSoftness(),
                  hinge->getLimitBiasFactor(), hinge->getLimitRelaxationFactor());
    k->setParam(BT_CONSTRAINT_ERP, hinge->getParam(BT_CONSTRAINT_ERP));
    return k;
  }
  if (auto* fixed = dynamic_cast<btFixedConstraint*>(&c))
    return std::make_unique<btFixedConstraint>(a, b, fixed->getFrameOffsetA(),
                                               fixed->getFrameOffsetB());
  // Stops the benchmark instead of leaving the joint out: a world with fewer joints would give a
  // time that cannot be compared with the game's.
  std::fprintf(stderr, "bench game: the game holds a joint of a kind the bare world lacks\n");
  std::exit(1);
}

// A copy of `shape` the bare world owns: the game frees and rebuilds its own shapes as pieces
// break off and objects go.
btCollisionShape* CopyShape(const btCollisionShape& shape,
                            std::vector<std::unique_ptr<btCollisionShape>>& owned) {
  std::unique_ptr<btCollisionShape> copy;
  if (auto* box = dynamic_cast<const btBoxShape*>(&shape)) {
    // Made from its outer size: a box made from its inner one (without its margin) comes out
    // smaller by the margin, and meets less than the game's.
    copy = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin() / box->getLocalScaling());
  } else if (auto* sphere = dynamic_cast<const btSphereShape*>(&shape)) {
    // getRadius includes the scaling, and the scaling is set again at the end, so it is divided
    // out here. A sphere of radius 0.5 scaled by 2 reports 1.0; 1.0 / 2 gives 0.5, which
    // setLocalScaling brings back to 1.0.
    copy = std::make_unique<btSphereShape>(sphere->getRadius() / sphere->getLocalScaling().x());
  } else if (auto* capsule = dynamic_cast<const btCapsuleShape*>(&shape)) {
    // The dimensions hold the half height on the up axis and the radius on the other two. Two axes
    // on, modulo 3, is always one of those others: up axis 0 reads index 2, 1 reads 0, and 2 reads
    // 1.
    const btScalar r = capsule->getImplicitShapeDimensions()[(capsule->getUpAxis() + 2) % 3];
    // Bullet's constructors take the full distance between the cap centres, so a stored half
    // height of 0.4 becomes 0.8.
    const btScalar h = 2 * capsule->getImplicitShapeDimensions()[capsule->getUpAxis()];
    if (capsule->getUpAxis() == 0)
      copy = std::make_unique<btCapsuleShapeX>(r, h);
    else if (capsule->getUpAxis() == 2)
      copy = std::make_unique<btCapsuleShapeZ>(r, h);
    else
      copy = std::make_unique<btCapsuleShape>(r, h);
  } else if (auto* hull = dynamic_cast<const btConvexHullShape*>(&shape)) {
    // The constructor reads scalars with a default stride of one btVector3, so a pointer to the
    // first point's x is enough to walk the whole array. Unscaled points are used because the
    // scaling is applied below.
    copy = std::make_unique<btConvexHullShape>(&hull->getUnscaledPoints()->getX(),
                                               hull->getNumPoints());
  } else if (auto* compound = dynamic_cast<const btCompoundShape*>(&shape)) {
    // A compound only points at its children, so each part is copied by the same function and put
    // in `owned` as well.
    auto parts = std::make_unique<btCompoundShape>(true, compound->getNumChildShapes());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      parts->addChildShape(compound->getChildTransform(i),
                           CopyShape(*compound->getChildShape(i), owned));
    copy = std::move(parts);
  } else if (dynamic_cast<const btEmptyShape*>(&shape)) {
    copy = std::make_unique<btEmptyShape>();
  } else {
    std::fprintf(stderr, "bench game: the game holds a shape of a kind the bare world lacks\n");
    std::exit(1);
  }
  copy->setLocalScaling(shape.getLocalScaling());
  copy->setMargin(shape.getMargin());
  // The vector may move its unique_ptrs as it grows, but the shapes stay where they are, so the
  // returned pointer remains good.
  owned.push_back(std::move(copy));
  return owned.back().get();
}

}  // namespace

// Bullet's world keeps plain pointers to the four parts passed to it, so they are built first. The
// tables are empty at this point, which makes the first Follow report the whole source as new;
// that step is applied at once and is not among those RunRecorded times.
BareWorld::BareWorld(btDiscreteDynamicsWorld& source) : source_(source) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(source.getGravity());
  world_->getSolverInfo() = source.getSolverInfo();
  // With this off, Bullet refreshes bounds only for active objects each step. That is why Apply
  // updates the bounds itself for what it adds or moves.
  world_->setForceUpdateAllAabbs(false);
  Step first;
  Follow(first);
  Apply(first);
}

// Joints go before the bodies they refer to. Objects are taken from the back, so a removal does
// not shift those still to be visited.
BareWorld::~BareWorld() {
  while (world_->getNumConstraints() > 0) world_->removeConstraint(world_->getConstraint(0));
  for (int i = world_->getNumCollisionObjects(); i-- > 0;)
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

size_t BareWorld::bodies() const { return static_cast<size_t>(world_->getNumCollisionObjects()); }
// Gives the copy's position, which changes only when steps are applied. `source` must be in the
// table: at() throws for an object that was not recorded or has since gone.
btVector3 BareWorld::PositionOf(const btCollisionObject* source) const {
  return live_.at(source).object->getWorldTransform().getOrigin();
}

size_t BareWorld::joints() const { return static_cast<size_t>(world_->getNumConstraints()); }

// Makes the copy and notes in `out` what Follow later compares to spot a rebuilt object. The copy
// is not in the world yet; Apply adds it when its step is played.
btCollisionObject* BareWorld::MakeCopy(const btCollisionObject& o, Copy& out) {
  // An object without a broadphase entry has no filter to read, so it gets Bullet's defaults.
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  out.group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
  out.mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
  out.sourceShape = o.getCollisionShape();
  out.sourceFlags = o.getCollisionFlags();
  out.pose = o.getWorldTransform();
  btCollisionShape* shape = CopyShape(*o.getCollisionShape(), shapes_);
  if (const btRigidBody* b = btRigidBody::upcast(&o)) {
    // Bullet stores the inverse mass, with 0 for a body that cannot be pushed: 0.5 gives a mass of
    // 2, and 0 stays 0 instead of dividing by zero.
    const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    // There is no motion state, so the body takes its pose from the start transform set below.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, b->getLocalInertia());
    info.m_startWorldTransform = b->getWorldTransform();
    info.m_linearDamping = b->getLinearDamping();
    info.m_angularDamping = b->getAngularDamping();
    info.m_linearSleepingThreshold = b->getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = b->getAngularSleepingThreshold();
    info.m_friction = b->getFriction();
    info.m_restitution = b->getRestitution();
    auto copy = std::make_unique<btRigidBody>(info);
    copy->setCollisionFlags(b->getCollisionFlags());
    copy->setLinearFactor(b->getLinearFactor());
    copy->setAngularFactor(b->getAngularFactor());
    copy->setCcdMotionThreshold(b->getCcdMotionThreshold());
    copy->setCcdSweptSphereRadius(b->getCcdSweptSphereRadius());
    copy->setFlags(b->getFlags());
    copy->setLinearVelocity(b->getLinearVelocity());
    copy->setAngularVelocity(b->getAngularVelocity());
    copy->setGravity(b->getGravity());
    // A body asleep in the source starts asleep here too; otherwise the bare world would spend
    // time on bodies the game's world skips.
    copy->forceActivationState(b->getActivationState());
    objects_.push_back(std::move(copy));
  } else {
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(shape);
    copy->setWorldTransform(o.getWorldTransform());
    copy->setCollisionFlags(o.getCollisionFlags());
    copy->setFriction(o.getFriction());
    copy->setRestitution(o.getRestitution());
    copy->forceActivationState(o.getActivationState());
    objects_.push_back(std::move(copy));
  }
  out.object = objects_.back().get();
  // A Step carries only the pointer, so Apply looks up the group and mask here.
  filters_[out.object] = {out.group, out.mask};
  return out.object;
}

// Takes a departing copy's joints out with it. The source may still hold such a joint when its
// object was merely rebuilt; with the entry erased, Follow sees it as new and joins it to the
// fresh copy.
void BareWorld::DropJointsOf(const btCollisionObject* copy, Step& step) {
  for (auto it = liveJoints_.begin(); it != liveJoints_.end();) {
    const btTypedConstraint* c = it->second;
    if (&c->getRigidBodyA() == copy || &c->getRigidBodyB() == copy) {
      step.removeJoints.push_back(it->second);
      it = liveJoints_.erase(it);
    } else {
      ++it;
    }
  }
}

// Works in a fixed order: joints gone, objects gone or rebuilt, new objects, new joints, then
// moves and forces. New joints have to come after new objects because they look up both bodies'
// copies. Only the tables and `step` change here; the bare world is untouched.
void BareWorld::Follow(Step& step) {
  const btCollisionObjectArray& all = source_.getCollisionObjectArray();
  // Sorted lists of pointers let each membership test below be a binary search instead of a walk
  // through the source.
  present_.assign(&all[0], &all[0] + all.size());
  std::sort(present_.begin(), present_.end());
  presentJoints_.clear();
  for (int i = 0; i < source_.getNumConstraints(); ++i)
    presentJoints_.push_back(source_.getConstraint(i));
  std::sort(presentJoints_.begin(), presentJoints_.end());

  for (auto it = liveJoints_.begin(); it != liveJoints_.end();) {
    if (std::binary_search(presentJoints_.begin(), presentJoints_.end(), it->first)) {
      ++it;
    } else {
      step.removeJoints.push_back(it->second);
      it = liveJoints_.erase(it);
    }
  }
  // Objects gone, or rebuilt with another shape or kind: their copies go (a rebuilt one comes
  // back below, copied afresh).
  for (auto it = live_.begin(); it != live_.end();) {
    const bool same = std::binary_search(present_.begin(), present_.end(), it->first) &&
                      it->first->getCollisionShape() == it->second.sourceShape &&
                      it->first->getCollisionFlags() == it->second.sourceFlags;
    if (same) {
      ++it;
      continue;
    }
    DropJointsOf(it->second.object, step);
    step.remove.push_back(it->second.object);
    it = live_.erase(it);
  }
  for (int i = 0; i < all.size(); ++i) {
    if (live_.count(all[i])) continue;
    Copy copy{};
    step.add.push_back(MakeCopy(*all[i], copy));
    live_[all[i]] = copy;
  }
  for (int i = 0; i < source_.getNumConstraints(); ++i) {
    btTypedConstraint* c = source_.getConstraint(i);
    // Skips joints already copied. Those dropped with a rebuilt body are no longer in the table
    // and are made again.
    if (liveJoints_.count(c)) continue;
    const auto a = live_.find(&c->getRigidBodyA());
    if (a == live_.end()) continue;
    const auto b = live_.find(&c->getRigidBodyB());
    btRigidBody* copyA = btRigidBody::upcast(a->second.object);
    // When the second body has no copy, Bullet's shared fixed body takes its place, which is also
    // what Bullet uses for a joint between one body and the world.
    btRigidBody* copyB = b != live_.end() ? btRigidBody::upcast(b->second.object) : nullptr;
    if (!copyA) continue;
    constraints_.push_back(
        CopyJoint(*c, *copyA, copyB ? *copyB : btTypedConstraint::getFixedBody()));
    liveJoints_[c] = constraints_.back().get();
    step.addJoints.push_back(constraints_.back().get());
  }

  for (auto& [source, copy] : live_) {
    const btRigidBody* body = btRigidBody::upcast(source);
    if (!body || body->isStaticOrKinematicObject()) {
      // Moved by code: the copy goes where the source went.
      if (!(source->getWorldTransform() == copy.pose)) {
        // MakeCopy stored the pose at creation, so a new object adds no move until its source has
        // really moved.
        copy.pose = source->getWorldTransform();
        step.moves.push_back({copy.object, copy.pose});
      }
    } else {
      // Dynamic bodies are driven by what pushes them. Bullet clears these totals at the end of
      // stepSimulation, so a step must be recorded while the forces are still on the source's
      // bodies.
      const btVector3& f = body->getTotalForce();
      const btVector3& t = body->getTotalTorque();
      if (!f.isZero() || !t.isZero())
        step.pushes.push_back({btRigidBody::upcast(copy.object), f, t});
    }
  }
}

// Joints leave before their bodies and arrive after them, so the world does not hold a joint whose
// body is absent. States come before pushes, since setting a state also sets the activation and
// could put a pushed body back to sleep.
void BareWorld::Apply(const Step& step) {
  for (btTypedConstraint* c : step.removeJoints) world_->removeConstraint(c);
  for (btCollisionObject* o : step.remove) world_->removeCollisionObject(o);
  for (btCollisionObject* o : step.add) {
    const auto [group, mask] = filters_.at(o);
    if (btRigidBody* b = btRigidBody::upcast(o)) {
      const btVector3 gravity = b->getGravity();
      world_->addRigidBody(b, group, mask);
      b->setGravity(gravity);  // adding a body gives it the world's
    } else {
      world_->addCollisionObject(o, group, mask);
    }
    world_->updateSingleAabb(o);
  }
  // `true` turns off collisions between the two bodies the joint links.
  for (btTypedConstraint* c : step.addJoints) world_->addConstraint(c, true);
  for (const Move& m : step.moves) {
    m.object->setWorldTransform(m.pose);
    m.object->setInterpolationWorldTransform(m.pose);
    world_->updateSingleAabb(m.object);
  }
  // Puts dynamic copies where the source's bodies were when RecordStates ran, so small differences
  // between the two simulations do not add up from step to step.
  for (const State& state : step.states) {
    btRigidBody& b = *state.body;
    b.setWorldTransform(state.pose);
    b.setInterpolationWorldTransform(state.pose);
    b.setLinearVelocity(state.velocity);
    b.setAngularVelocity(state.spin);
    b.setGravity(state.gravity);
    b.forceActivationState(state.activation);
    b.setDeactivationTime(state.deactivationTime);
  }
  for (const Push& p : step.pushes) {
    p.body->applyCentralForce(p.force);
    p.body->applyTorque(p.torque);
    // applyCentralForce does not wake a sleeping body, and without this the force would have no
    // effect on it.
    if (!p.force.isZero()) p.body->activate();
  }
}

// The step is added first and filled in place. Call this once for each step of the source, before
// RecordStates.
void BareWorld::RecordStep() {
  steps_.emplace_back();
  Follow(steps_.back());
}

// Adds the dynamic bodies' states to the newest step. The `stated` flag lets only the first call
// after RecordStep count; without a recorded step there is nothing to do.
void BareWorld::RecordStates() {
  if (steps_.empty() || steps_.back().stated) return;  // a later substep of the same step
  Step& step = steps_.back();
  step.stated = true;
  // The source's objects as they are now: the step's own rebuilds (after RecordStep) may have
  // freed some of those recorded, and made others that are copied at the next RecordStep.
  const btCollisionObjectArray& all = source_.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    const btRigidBody* source = btRigidBody::upcast(all[i]);
    // Static and kinematic objects are covered by the moves that Follow records.
    if (!source || source->isStaticOrKinematicObject()) continue;
    const auto found = live_.find(source);
    if (found == live_.end() || found->second.sourceShape != source->getCollisionShape() ||
        found->second.sourceFlags != source->getCollisionFlags())
      continue;
    btRigidBody* copy = btRigidBody::upcast(found->second.object);
    if (!copy) continue;
    step.states.push_back({copy, source->getWorldTransform(), source->getLinearVelocity(),
                           source->getAngularVelocity(), source->getGravity(),
                           source->getActivationState(), source->getDeactivationTime()});
  }
}

// Returns the thread's CPU milliseconds spent in Bullet over the recorded steps, 0 if there are
// none. Apply runs before the clock is read, so the upkeep of the copies is left out of the
// figure.
double BareWorld::RunRecorded() {
  double ms = 0.0;
  for (const Step& step : steps_) {
    Apply(step);
    const double start = ThreadCpuMs();
    // With 0 substeps allowed, Bullet takes exactly one step of the given length and carries no
    // remainder over, so each recorded Step meets one simulation step.
    world_->stepSimulation(engine::Engine::kFixedStep, 0, engine::Engine::kFixedStep);
    ms += ThreadCpuMs() - start;
  }
  // The steps that follow are recorded into memory that is warm: a record of the whole race
  // would grow by fresh pages, whose faults and cache misses come in the game's frames.
  steps_.clear();
  return ms;
}

}  // namespace bench
