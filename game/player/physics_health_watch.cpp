#include "game/player/physics_health_watch.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"

namespace game {

void PhysicsHealthWatch::Describe(engine::TypeBuilder<PhysicsHealthWatch>& /*t*/) {}

const engine::PhysicsWorld* PhysicsHealthWatch::World() const {
  const engine::PhysicsWorld* world = engine::PhysicsWorld::instance;
  if (!world && !saidNoWorld_) {
    saidNoWorld_ = true;
    engine::Debug::LogWarning(
        "PhysicsHealthWatch: the run has no physics world; its figures stay 0");
  }
  return world;
}

void PhysicsHealthWatch::FixedUpdate() {
  // Components run before the step of their frame: what is read here is the previous step's
  // outcome, and the report reads the last step's itself.
  const engine::PhysicsWorld* world = World();
  if (!world) return;
  const engine::PhysicsWorld::Health h = world->health();
  maxJointStretch_ = std::max(maxJointStretch_, h.maxJointStretch);
  nonFiniteBodies_ = std::max(nonFiniteBodies_, h.nonFinite);
}

void PhysicsHealthWatch::WriteReport(engine::Report& report) const {
  float stretch = maxJointStretch_;
  int nonFinite = nonFiniteBodies_;
  if (const engine::PhysicsWorld* world = World()) {
    const engine::PhysicsWorld::Health h = world->health();
    stretch = std::max(stretch, h.maxJointStretch);
    nonFinite = std::max(nonFinite, h.nonFinite);
  }
  report.Set("game", "maxJointStretch", static_cast<double>(stretch));
  report.Set("game", "nonFiniteBodies", static_cast<long long>(nonFinite));
}

}  // namespace game
