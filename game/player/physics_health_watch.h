#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "engine/physics/physics.h"

namespace game {

/// Watches the physics world after every step and reports, in the run's "game" section, the
/// most bodies that were ever non-finite at once and the largest joint stretch seen over the
/// whole run (a ragdoll torn apart for one step and settled again still shows).
class PhysicsHealthWatch : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PhysicsHealthWatch>& t);

  void FixedUpdate() override;
  void WriteReport(engine::Report& report) const override;

  /// The largest joint stretch seen so far (units).
  float maxJointStretch() const { return maxJointStretch_; }
  /// The most bodies seen non-finite after one step.
  int nonFiniteBodies() const { return nonFiniteBodies_; }

 private:
  /// The run's physics world; without one, says so once.
  const engine::PhysicsWorld* World() const;

  float maxJointStretch_ = 0.0f;
  mutable bool saidNoWorld_ = false;
  int nonFiniteBodies_ = 0;
};

}  // namespace game
