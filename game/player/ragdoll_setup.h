#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

/// Switches a character between its animated pose (kinematic bones posed by its animator, the
/// character's own collider) and a free ragdoll (bones under gravity, the animator switched off).
/// Its start runs after the jetpack's, which frees the bones, so that the character stands
/// until StartRagdoll (bound to the game-started event in the scene).
class RagdollSetup : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RagdollSetup>& t);

  /// Starts animated: bones kinematic, the animator switched on.
  void Start() override;
  /// Turns the character into a free ragdoll at rest and switches its animator off.
  void StartRagdoll();

 private:
  void EnableRagdoll(bool tof);

  std::vector<engine::Rigidbody*> bones;
  engine::Animator* animator = nullptr;
  engine::Collider* characterCollider = nullptr;
};

}  // namespace game
