#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// The jetpack on a character (the player or a bot): pushes the ragdoll while it fires, heats
/// while firing and locks when overheated.
class Jetpack : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Jetpack>& t);

  /// Allows (true) or forbids (false) firing.
  void Enable(bool tof);
  /// True while the jetpack may fire.
  bool CanMove() const { return canMove; }
  /// Stops every bone (velocity 0; the spin is kept).
  void ClearRagdollVelocity();
  /// Every bone, in order: kinematic = tof, gravity = !tof (true freezes the ragdoll in place).
  void TurnKinematic(bool tof);
  /// Gives every bone an impulse of `force`.
  void ApplyForce(const engine::Vec3& force);

 private:
  bool canMove = true;
  std::vector<engine::Rigidbody*> bones;
};

}  // namespace game
