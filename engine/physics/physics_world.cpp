/*
 * Connects the engine's system calls to the Bullet simulation held in WorldImpl. Construction
 * publishes the world as `instance`, joins the engine and takes in components that are already
 * enabled; destruction undoes this in a safe order for lookups. Steps and scene unloads are passed
 * straight on, while stats, health and the report copy figures out, so callers need no Bullet
 * types.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// impl_ is built in the initialiser list, before `instance` is set, so whoever finds this world
// through `instance` finds its simulation ready.
PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings)
    : engine_(engine), impl_(std::make_unique<internal::WorldImpl>(settings)) {
  if (instance) Debug::Warn("physics", "a second physics world replaces the first");
  instance = this;
  engine_.AddSystem(this);
  // Components enabled before the world existed join it now.
  for (Component* c : engine_.components()) {
    // The list may hold null entries. Disabled components are left out; a Rigidbody, for one, adds
    // itself in OnEnable once a world exists.
    if (!c || !c->isActiveAndEnabled()) continue;
    // Nothing here sorts by kind, so a collider or joint may be added before the body it belongs
    // to.
    if (auto* rb = dynamic_cast<Rigidbody*>(c)) impl_->AddRigidbody(*rb);
    if (auto* collider = dynamic_cast<Collider*>(c)) impl_->AddCollider(*collider);
    if (auto* joint = dynamic_cast<Joint*>(c)) impl_->AddJoint(*joint);
  }
}

// Leaves the engine first so that no further step arrives. `instance` is cleared only if it still
// points here, because a newer world may have taken it over. The simulation is destroyed last,
// after that pointer no longer leads to it.
PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(this);
  if (instance == this) instance = nullptr;
  impl_.reset();
}

void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }

void PhysicsWorld::SceneUnloaded() { impl_->SceneUnloaded(); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  const internal::WorldImpl::Counts c = impl_->counts();
  Stats s;
  s.bodies = c.bodies;
  s.colliders = c.colliders;
  s.joints = c.joints;
  s.contacts = c.contacts;
  s.pairs = c.pairs;
  s.steps = c.steps;
  s.triggerEntries = c.triggerEntries;
  s.collisionEntries = c.collisionEntries;
  return s;
}

PhysicsWorld::Health PhysicsWorld::health() const {
  const internal::WorldImpl::Soundness h = impl_->soundness();
  // Filled by position, so the order must match the fields of Health.
  return {h.maxJointStretch, h.nonFinite};
}

// Health is measured afresh for the report. The casts bring int, long and float figures to the two
// number types handed to Set. The pair count in Stats is not written.
void PhysicsWorld::WriteReport(Report& report) const {
  const Stats s = stats();
  report.Set("physics", "bodies", static_cast<long long>(s.bodies));
  report.Set("physics", "colliders", static_cast<long long>(s.colliders));
  report.Set("physics", "joints", static_cast<long long>(s.joints));
  report.Set("physics", "contacts", static_cast<long long>(s.contacts));
  report.Set("physics", "steps", static_cast<long long>(s.steps));
  report.Set("physics", "trigger_entries", static_cast<long long>(s.triggerEntries));
  report.Set("physics", "collision_entries", static_cast<long long>(s.collisionEntries));
  const Health h = health();
  report.Set("physics", "max_joint_stretch", static_cast<double>(h.maxJointStretch));
  report.Set("physics", "non_finite_bodies", static_cast<long long>(h.nonFinite));
}

}  // namespace engine
