// Physics benchmark: N ragdolls with jetpacks on a 400-unit track with 40 box obstacles, through
// our engine and through a bare Bullet world with the same bodies, shapes, joints and forces;
// then ten minutes of game time of one ragdoll thrusting about a room of boxes.
//
//   bench physics.nN.engine_ms   ms per physics step, the whole engine frame included
//   bench physics.nN.bullet_ms   ms per step of the bare Bullet world
//   bench physics.nN.ratio       engine / bullet (goal: at most 1.05 at each N in the median of
//                                three runs; a single run above 1.15 at N = 32 fails)
//   bench physics.nN.engine_us_per_ragdoll
//   bench physics.stability.*    largest joint stretch and bodies gone non-finite
//   bench physics.static_pile.*  ms per step and pairs made with N static boxes at one place,
//                                left still and moved by code on every step
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_line.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_probe.h"
#include "engine/render/render_module.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kSteps = 1500;
constexpr int kTurn = 50;         // steps each world runs before the other takes its turn
constexpr int kToggleSteps = 25;  // half a second
constexpr float kTrackLength = 400.0f;
constexpr int kObstacles = 40;
constexpr float kLaneWidth = 2.5f;
const Vec3 kThrust = glm::normalize(Vec3(0.0f, 0.9f, 0.3f)) * 300.0f;

bool JetpackOn(int ragdoll, int step) { return ((step + ragdoll * 7) / kToggleSteps) % 2 == 0; }

// The track for `lanes` ragdolls side by side: the ground and the obstacles as scene text.
std::string TrackScene(int lanes) {
  const float width = static_cast<float>(lanes) * kLaneWidth + 10.0f;
  std::string s = R"({"objects": [{"name": "Ground", "position": [0, -0.5, )" +
                  std::to_string(kTrackLength * 0.5f - 20.0f) +
                  R"(], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(width) +
                  ", 1, " + std::to_string(kTrackLength) + "]}]}";
  for (int i = 0; i < kObstacles; ++i) {
    const float z = 8.0f + static_cast<float>(i) * 9.0f;
    const float h = 0.6f + static_cast<float>(i % 4) * 0.5f;
    s += R"(, {"name": "Obstacle", "position": [0, )" + std::to_string(h * 0.5f) + ", " +
         std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "size": [)" +
         std::to_string(width) + ", " + std::to_string(h) + ", 1]}]}";
  }
  return s + "]}";
}

// One engine with the track and N ragdolls, each with a jetpack on its spine.
struct EngineRun {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::vector<engine::ConstantForce*> jetpacks;
  std::vector<engine::Rigidbody*> spines;

  explicit EngineRun(int ragdolls) {
    engine = std::make_unique<engine::Engine>(
        std::make_unique<engine::VirtualClock>(engine::Engine::kFixedStep));
    physics = std::make_unique<engine::PhysicsWorld>(*engine);
    std::string error;
    if (!engine::SceneLoader::LoadText(TrackScene(ragdolls), "track", error)) {
      std::fprintf(stderr, "bench physics: %s\n", error.c_str());
      std::exit(1);
    }
    engine::Prefab* ragdoll = engine::Assets::Get<engine::Prefab>("templates/ragdoll.json", error);
    if (!ragdoll) {
      std::fprintf(stderr, "bench physics: %s\n", error.c_str());
      std::exit(1);
    }
    for (int i = 0; i < ragdolls; ++i) {
      // Each in a lane of its own, so that every ragdoll costs the same whatever their number.
      const float x =
          (static_cast<float>(i) - static_cast<float>(ragdolls - 1) * 0.5f) * kLaneWidth;
      engine::GameObject* r = ragdoll->Instantiate(Vec3(x, 0.5f, -15.0f), engine::Quat(1, 0, 0, 0));
      engine::Node* spine = r->node().GetChild(0)->Find("Spine");
      spines.push_back(spine->gameObject()->GetComponent<engine::Rigidbody>());
      auto* jetpack = spine->gameObject()->AddComponent<engine::ConstantForce>();
      jetpack->SetForce(kThrust);
      jetpacks.push_back(jetpack);
    }
    engine->Frame();  // the clock's first frame has no time: no step yet
    engine::PhysicsProbe(*physics).Flush();
  }

  /// Runs steps [from, to); returns the milliseconds they took.
  double Run(int from, int to) {
    const auto start = Clock::now();
    for (int step = from; step < to; ++step) {
      for (size_t i = 0; i < jetpacks.size(); ++i)
        jetpacks[i]->SetEnabled(JetpackOn(static_cast<int>(i), step));
      engine->Frame();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

// A bare Bullet world holding copies of the engine world's bodies (sharing their shapes) and
// constraints, stepped the same way.
struct BareRun {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::vector<btRigidBody*> spines;

  explicit BareRun(EngineRun& from) {
    engine::PhysicsProbe probe(*from.physics);
    btDiscreteDynamicsWorld& source = probe.bulletWorld();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(source.getGravity());
    world->getSolverInfo() = source.getSolverInfo();
    world->setForceUpdateAllAabbs(false);

    std::map<const btCollisionObject*, btRigidBody*> copies;
    const btCollisionObjectArray& all = source.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
      const btCollisionObject* o = all[i];
      if (const btRigidBody* b = btRigidBody::upcast(o)) {
        engine::PhysicsProbe::MassProperties made;
        probe.MassOf(*o, made);
        btRigidBody::btRigidBodyConstructionInfo info(
            made.mass, nullptr, const_cast<btCollisionShape*>(b->getCollisionShape()),
            made.inertia);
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
        copy->setGravity(b->getGravity());
        copy->setLinearVelocity(b->getLinearVelocity());
        copy->setAngularVelocity(b->getAngularVelocity());
        world->addRigidBody(copy.get());
        copy->setGravity(b->getGravity());
        world->updateSingleAabb(copy.get());
        copies[o] = copy.get();
        objects.push_back(std::move(copy));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->setFriction(o->getFriction());
        copy->forceActivationState(o->getActivationState());
        world->addCollisionObject(copy.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        world->updateSingleAabb(copy.get());
        objects.push_back(std::move(copy));
      }
    }
    for (int i = 0; i < source.getNumConstraints(); ++i) {
      btTypedConstraint* c = source.getConstraint(i);
      btRigidBody& a = *copies.at(&c->getRigidBodyA());
      btRigidBody& b = copies.count(&c->getRigidBodyB()) ? *copies.at(&c->getRigidBodyB())
                                                         : btTypedConstraint::getFixedBody();
      std::unique_ptr<btTypedConstraint> copy;
      if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
        auto k =
            std::make_unique<btConeTwistConstraint>(a, b, cone->getAFrame(), cone->getBFrame());
        k->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan(),
                    cone->getLimitSoftness(), cone->getBiasFactor(), cone->getRelaxationFactor());
        k->setDamping(cone->getDamping());
        for (int axis = 0; axis < 3; ++axis)
          k->setParam(BT_CONSTRAINT_ERP, cone->getParam(BT_CONSTRAINT_ERP, axis), axis);
        copy = std::move(k);
      } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
        auto k = std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(), hinge->getBFrame());
        if (hinge->hasLimit())
          k->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit(), hinge->getLimitSoftness(),
                      hinge->getLimitBiasFactor(), hinge->getLimitRelaxationFactor());
        k->setParam(BT_CONSTRAINT_ERP, hinge->getParam(BT_CONSTRAINT_ERP));
        copy = std::move(k);
      } else if (auto* fixed = dynamic_cast<btFixedConstraint*>(c)) {
        copy = std::make_unique<btFixedConstraint>(a, b, fixed->getFrameOffsetA(),
                                                   fixed->getFrameOffsetB());
      } else {
        std::fprintf(stderr, "bench physics: a joint of an unknown kind\n");
        std::exit(1);
      }
      world->addConstraint(copy.get(), true);
      constraints.push_back(std::move(copy));
    }
    for (engine::Rigidbody* spine : from.spines)
      spines.push_back(copies.at(probe.BulletBody(*spine)));
  }

  ~BareRun() {
    for (auto& c : constraints) world->removeConstraint(c.get());
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }

  double Run(int from, int to) {
    const btVector3 thrust(kThrust.x, kThrust.y, kThrust.z);
    const auto start = Clock::now();
    for (int step = from; step < to; ++step) {
      for (size_t i = 0; i < spines.size(); ++i)
        if (JetpackOn(static_cast<int>(i), step)) {
          spines[i]->applyCentralForce(thrust);
          spines[i]->activate();
        }
      world->stepSimulation(engine::Engine::kFixedStep, 0, engine::Engine::kFixedStep);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  /// Where each spine ended.
  std::vector<btVector3> Spines() const {
    std::vector<btVector3> out;
    for (const btRigidBody* b : spines) out.push_back(b->getCenterOfMassPosition());
    return out;
  }
};

// Engine time over bare Bullet's, at each number of ragdolls.
constexpr double kRatioGoal = 1.05;

void Print(const std::string& name, double value, const char* unit, double atMost = NAN) {
  bench::Line("physics." + name, value, unit, atMost);
}

// Ten minutes of game time in the sample room, the jetpack's push swinging round.
bool Stability() {
  engine::Engine e(std::make_unique<engine::VirtualClock>(engine::Engine::kFixedStep));
  engine::PhysicsWorld physics(e);
  std::string error;
  if (!engine::SceneLoader::LoadFile(engine::Assets::Root() + "/samples/physics_ragdoll.json",
                                     error)) {
    std::fprintf(stderr, "bench physics: %s\n", error.c_str());
    return false;
  }
  auto* jetpack = engine::GameObject::Find("Spine")->AddComponent<engine::ConstantForce>();
  const int steps = 10 * 60 * 50;
  float stretch = 0.0f;
  int nonFinite = 0;
  e.Frame();
  const auto start = Clock::now();
  for (int step = 0; step < steps; ++step) {
    const float t = static_cast<float>(step) * engine::Engine::kFixedStep;
    jetpack->SetForce(glm::normalize(Vec3(std::sin(0.7f * t), 1.1f, std::cos(0.5f * t))) * 300.0f);
    e.Frame();
    const engine::PhysicsWorld::Health h = physics.health();
    stretch = std::max(stretch, h.maxJointStretch);
    nonFinite = std::max(nonFinite, h.nonFinite);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Print("stability.game_seconds", steps * engine::Engine::kFixedStep, "s");
  Print("stability.max_joint_stretch", stretch, "units");
  Print("stability.non_finite_bodies", nonFinite, "bodies");
  Print("stability.collision_entries", static_cast<double>(physics.stats().collisionEntries),
        "entries");
  Print("stability.wall_seconds", seconds, "s");
  return nonFinite == 0 && stretch < 1.0f;
}

// N unit boxes at one place under one rig: pairs among them are never made, still or moved.
void StaticPile() {
  for (int n : {250, 1000}) {
    for (bool moved : {false, true}) {
      engine::Engine e(std::make_unique<engine::VirtualClock>(engine::Engine::kFixedStep));
      engine::PhysicsWorld physics(e);
      std::string scene = R"({"objects": [{"name": "Rig", "children": [)";
      for (int i = 0; i < n; ++i)
        scene += std::string(i ? "," : "") +
                 R"({"name": "Block", "components": [{"type": "BoxCollider"}]})";
      std::string error;
      if (!engine::SceneLoader::LoadText(scene + "]}]}", "pile", error)) {
        std::fprintf(stderr, "bench physics: %s\n", error.c_str());
        std::exit(1);
      }
      engine::Node& rig = engine::GameObject::Find("Rig")->node();
      // Bullet settles a new pile into its tree over the first few hundred steps.
      for (int i = 0; i < 300; ++i) e.Frame();
      constexpr int kPileSteps = 100;
      const auto start = Clock::now();
      for (int i = 0; i < kPileSteps; ++i) {
        if (moved) rig.SetLocalPosition(rig.localPosition() + Vec3(0.001f, 0.0f, 0.0f));
        e.Frame();
      }
      const double ms =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kPileSteps;
      const std::string key = "static_pile.n" + std::to_string(n) + (moved ? ".moved" : ".still");
      Print(key + "_step_ms", ms, "ms");
      Print(key + "_pairs", physics.stats().pairs, "pairs");
    }
  }
}

}  // namespace

int main() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();  // the sample room is drawn as well
  engine::Assets::SetRoot(OVERHEAT_SOURCE_DIR "/assets");
  bool ok = true;
  std::map<int, double> ourPerRagdoll, bulletPerRagdoll;
  for (int n : {4, 32, 128}) {
    EngineRun engineRun(n);
    BareRun bare(engineRun);
    // The two run by turns, so that whatever else the machine does weighs on both alike.
    double bullet = 0.0, ours = 0.0;
    for (int from = 0; from < kSteps; from += kTurn) {
      bullet += bare.Run(from, from + kTurn);
      ours += engineRun.Run(from, from + kTurn);
    }
    bullet /= kSteps;
    ours /= kSteps;
    // Both worlds ran the same simulation: the spines end where the bare world's did.
    float apart = 0.0f;
    const std::vector<btVector3> theirs = bare.Spines();
    for (size_t i = 0; i < theirs.size(); ++i) {
      const btVector3 mine = engine::PhysicsProbe(*engineRun.physics)
                                 .BulletBody(*engineRun.spines[i])
                                 ->getCenterOfMassPosition();
      apart = std::max(apart, (mine - theirs[i]).length());
    }
    const std::string key = "n" + std::to_string(n);
    Print(key + ".engine_ms", ours, "ms");
    Print(key + ".bullet_ms", bullet, "ms");
    Print(key + ".ratio", ours / bullet, "x", kRatioGoal);
    Print(key + ".engine_us_per_ragdoll", ours * 1000.0 / n, "us");
    Print(key + ".bullet_us_per_ragdoll", bullet * 1000.0 / n, "us");
    Print(key + ".spines_apart", apart, "units");
    double travelled = 0.0;
    for (const btVector3& p : theirs) travelled += p.z() + 15.0;
    Print(key + ".mean_distance_flown", travelled / n, "units");
    ourPerRagdoll[n] = ours / n;
    bulletPerRagdoll[n] = bullet / n;
    if (n == 32 && ours / bullet > 1.15) {
      std::fprintf(stderr,
                   "bench physics: at 32 ragdolls the engine takes %.2fx Bullet's time "
                   "(goal: 1.15x)\n",
                   ours / bullet);
      ok = false;
    }
  }
  // Bullet's own cost per ragdoll grows a little with their number (caches); ours may not grow
  // faster than that.
  const double ourGrowth = ourPerRagdoll[128] / ourPerRagdoll[4];
  const double bulletGrowth = bulletPerRagdoll[128] / bulletPerRagdoll[4];
  Print("cost_per_ragdoll_growth_4_to_128.engine", ourGrowth, "x");
  Print("cost_per_ragdoll_growth_4_to_128.bullet", bulletGrowth, "x");
  if (ourGrowth > bulletGrowth * 1.15) {
    std::fprintf(stderr,
                 "bench physics: the engine's cost per ragdoll grows faster than Bullet's\n");
    ok = false;
  }
  StaticPile();
  if (!Stability()) {
    std::fprintf(stderr, "bench physics: the ragdoll came apart in the ten-minute run\n");
    ok = false;
  }
  engine::Assets::Clear();
  return ok ? 0 : 1;
}
