#include "bench/game/bare_world.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/engine.h"

namespace bench {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

namespace {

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
  std::fprintf(stderr, "bench game: the game holds a joint of a kind the bare world lacks\n");
  std::exit(1);
}

// A copy of `shape` the bare world owns: the game frees and rebuilds its own shapes as pieces
// break off and objects go.
btCollisionShape* CopyShape(const btCollisionShape& shape,
                            std::vector<std::unique_ptr<btCollisionShape>>& owned) {
  std::unique_ptr<btCollisionShape> copy;
  if (auto* box = dynamic_cast<const btBoxShape*>(&shape)) {
    copy =
        std::make_unique<btBoxShape>(box->getHalfExtentsWithoutMargin() / box->getLocalScaling());
  } else if (auto* sphere = dynamic_cast<const btSphereShape*>(&shape)) {
    copy = std::make_unique<btSphereShape>(sphere->getRadius() / sphere->getLocalScaling().x());
  } else if (auto* capsule = dynamic_cast<const btCapsuleShape*>(&shape)) {
    const btScalar r = capsule->getImplicitShapeDimensions()[(capsule->getUpAxis() + 2) % 3];
    const btScalar h = 2 * capsule->getImplicitShapeDimensions()[capsule->getUpAxis()];
    if (capsule->getUpAxis() == 0)
      copy = std::make_unique<btCapsuleShapeX>(r, h);
    else if (capsule->getUpAxis() == 2)
      copy = std::make_unique<btCapsuleShapeZ>(r, h);
    else
      copy = std::make_unique<btCapsuleShape>(r, h);
  } else if (auto* hull = dynamic_cast<const btConvexHullShape*>(&shape)) {
    copy = std::make_unique<btConvexHullShape>(&hull->getUnscaledPoints()->getX(),
                                               hull->getNumPoints());
  } else if (auto* compound = dynamic_cast<const btCompoundShape*>(&shape)) {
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
  owned.push_back(std::move(copy));
  return owned.back().get();
}

}  // namespace

BareWorld::BareWorld(btDiscreteDynamicsWorld& source) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(source.getGravity());
  world_->getSolverInfo() = source.getSolverInfo();
  world_->setForceUpdateAllAabbs(false);

  std::map<const btCollisionObject*, btRigidBody*> copies;
  const btCollisionObjectArray& all = source.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    const btCollisionObject* o = all[i];
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
    const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    btCollisionShape* shape = CopyShape(*o->getCollisionShape(), shapes_);
    if (const btRigidBody* b = btRigidBody::upcast(o)) {
      const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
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
      world_->addRigidBody(copy.get(), group, mask);
      copy->setGravity(b->getGravity());
      copy->forceActivationState(b->getActivationState());
      world_->updateSingleAabb(copy.get());
      copies[o] = copy.get();
      if (!b->isStaticOrKinematicObject()) dynamic_.emplace_back(b, copy.get());
      objects_.push_back(std::move(copy));
    } else {
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(shape);
      copy->setWorldTransform(o->getWorldTransform());
      copy->setCollisionFlags(o->getCollisionFlags());
      copy->setFriction(o->getFriction());
      copy->setRestitution(o->getRestitution());
      copy->forceActivationState(o->getActivationState());
      world_->addCollisionObject(copy.get(), group, mask);
      world_->updateSingleAabb(copy.get());
      objects_.push_back(std::move(copy));
    }
  }
  for (int i = 0; i < source.getNumConstraints(); ++i) {
    btTypedConstraint* c = source.getConstraint(i);
    const auto a = copies.find(&c->getRigidBodyA());
    if (a == copies.end()) continue;
    const auto b = copies.find(&c->getRigidBodyB());
    auto copy = CopyJoint(*c, *a->second,
                          b != copies.end() ? *b->second : btTypedConstraint::getFixedBody());
    world_->addConstraint(copy.get(), true);
    constraints_.push_back(std::move(copy));
  }
}

BareWorld::~BareWorld() {
  for (auto& c : constraints_) world_->removeConstraint(c.get());
  for (auto& o : objects_) world_->removeCollisionObject(o.get());
}

void BareWorld::RecordStep() {
  std::vector<Push> pushes;
  for (const auto& [source, copy] : dynamic_) {
    const btVector3& f = source->getTotalForce();
    const btVector3& t = source->getTotalTorque();
    if (!f.isZero() || !t.isZero()) pushes.push_back({copy, f, t});
  }
  steps_.push_back(std::move(pushes));
}

double BareWorld::RunRecorded() {
  const double start = ThreadCpuMs();
  for (; run_ < steps_.size(); ++run_) {
    for (const Push& p : steps_[run_]) {
      p.body->applyCentralForce(p.force);
      p.body->applyTorque(p.torque);
      if (!p.force.isZero()) p.body->activate();
    }
    world_->stepSimulation(engine::Engine::kFixedStep, 0, engine::Engine::kFixedStep);
  }
  return ThreadCpuMs() - start;
}

}  // namespace bench
