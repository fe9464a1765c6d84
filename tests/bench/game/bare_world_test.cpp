// The bare world copies a Bullet world and follows it: bodies and joints that come and go, a
// body moved by code, the forces put on each body before a step, and the state each step of the
// source starts from.
#include "bench/game/bare_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A small Bullet world standing in for the game's: a ground and two boxes on a hinge.
struct SourceWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape floor{btVector3(20.0f, 0.5f, 20.0f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<btHingeConstraint> hinge;

  SourceWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&floor);
    ground->getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    world.addCollisionObject(ground.get());
    objects.push_back(std::move(ground));
    btRigidBody* a = AddBox(btVector3(0, 3, 0));
    btRigidBody* b = AddBox(btVector3(1.2f, 3, 0));
    hinge =
        std::make_unique<btHingeConstraint>(*a, *b, btVector3(0.6f, 0, 0), btVector3(-0.6f, 0, 0),
                                            btVector3(0, 0, 1), btVector3(0, 0, 1));
    world.addConstraint(hinge.get(), true);
  }
  ~SourceWorld() {
    if (hinge) world.removeConstraint(hinge.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  btRigidBody* AddBox(const btVector3& at) {
    btVector3 inertia;
    box.calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    objects.push_back(std::move(body));
    return static_cast<btRigidBody*>(objects.back().get());
  }

  // Takes a body out of the world and frees it, as the game does with a piece it destroys.
  void Free(size_t index) {
    if (hinge) {
      world.removeConstraint(hinge.get());
      hinge.reset();
    }
    world.removeCollisionObject(objects[index].get());
    objects.erase(objects.begin() + static_cast<long>(index));
  }

  // One step as the game runs it: forces first, the copy told, then the step, whose start the
  // copy is told of too.
  void Step(bench::BareWorld& bare, const btVector3& push = btVector3(0, 0, 0)) {
    auto* body = btRigidBody::upcast(objects[1].get());
    if (!push.isZero()) body->applyCentralForce(push);
    bare.RecordStep();
    world.setInternalTickCallback(&StepBegins, &bare, true);
    world.stepSimulation(1.0f / 50, 0, 1.0f / 50);
    world.setInternalTickCallback(nullptr, nullptr, true);
  }
  static void StepBegins(btDynamicsWorld* world, btScalar) {
    static_cast<bench::BareWorld*>(world->getWorldUserInfo())->RecordStates();
  }
};

TEST(BareWorld, CopiesTheBodiesAndJointsItIsGiven) {
  SourceWorld source;
  bench::BareWorld bare(source.world);
  EXPECT_EQ(bare.bodies(), 3u);
  EXPECT_EQ(bare.joints(), 1u);
}

TEST(BareWorld, FollowsBodiesAndJointsThatComeAndGo) {
  SourceWorld source;
  bench::BareWorld bare(source.world);
  source.Step(bare);
  source.Free(2);  // the hinge goes with it
  source.Step(bare);
  source.AddBox(btVector3(-3, 2, 0));
  source.AddBox(btVector3(-5, 2, 0));
  source.Step(bare);
  bare.RunRecorded();
  EXPECT_EQ(bare.bodies(), 4u);
  EXPECT_EQ(bare.joints(), 0u);
}

TEST(BareWorld, LetsGoOfABodyFreedBeforeItsStepsRun) {
  // Steps run by turns, some after the source freed a body they had pushed: the copy must
  // still be there for them, and the freed body is never read again.
  SourceWorld source;
  bench::BareWorld bare(source.world);
  for (int i = 0; i < 5; ++i) source.Step(bare, btVector3(0, 40, 0));
  source.Free(1);
  for (int i = 0; i < 5; ++i) source.Step(bare);
  bare.RunRecorded();
  EXPECT_EQ(bare.bodies(), 2u);
}

TEST(BareWorld, PushesEachCopyWithTheForceOnItsSource) {
  SourceWorld source;
  bench::BareWorld bare(source.world);
  const btCollisionObject* pushed = source.objects[1].get();
  const btVector3 start = pushed->getWorldTransform().getOrigin();
  for (int i = 0; i < 25; ++i) source.Step(bare, btVector3(40, 0, 0));
  bare.RunRecorded();
  const btVector3 end = pushed->getWorldTransform().getOrigin();
  EXPECT_GT(end.x() - start.x(), 0.5f) << "the push moved the source";
  EXPECT_NEAR(bare.PositionOf(pushed).x(), end.x(), 1e-3f);
  EXPECT_NEAR(bare.PositionOf(pushed).y(), end.y(), 1e-3f);
}

TEST(BareWorld, MovesACopyWhereCodeMovedItsSource) {
  SourceWorld source;
  bench::BareWorld bare(source.world);
  btCollisionObject* ground = source.objects[0].get();
  ground->getWorldTransform().setOrigin(btVector3(0, -2, 4));
  source.Step(bare);
  bare.RunRecorded();
  EXPECT_NEAR(bare.PositionOf(ground).z(), 4.0f, 1e-6f);
}

}  // namespace

TEST(BareWorld, StartsEachStepFromTheStateTheSourcesStepStartedFrom) {
  // Code that sets a velocity puts no force on the body: the copy takes it from the step's start.
  SourceWorld source;
  bench::BareWorld bare(source.world);
  auto* thrown = btRigidBody::upcast(source.objects[1].get());
  for (int i = 0; i < 20; ++i) {
    if (i % 5 == 0) thrown->setLinearVelocity(btVector3(0, 6, 2));
    source.Step(bare);
  }
  bare.RunRecorded();
  const btVector3 end = thrown->getWorldTransform().getOrigin();
  EXPECT_GT(end.z(), 0.5f) << "the throws moved the source";
  // Within a centimetre (the hinge's solver keeps a little of its own from step to step);
  // without the states taken the copy lies metres away.
  EXPECT_NEAR(bare.PositionOf(thrown).z(), end.z(), 1e-2f);
  EXPECT_NEAR(bare.PositionOf(thrown).y(), end.y(), 1e-2f);
}
