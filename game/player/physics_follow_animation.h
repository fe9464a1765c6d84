#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace game {

/// Makes a physics body follow an animated node: each physics step the body is moved to the
/// node's position and rotation through the physics layer.
class PhysicsFollowAnimation : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PhysicsFollowAnimation>& t);

  /// Moves and turns the body to the followed node.
  void FixedUpdate() override;

 private:
  engine::Node* objectToFollow = nullptr;
  engine::Rigidbody* rb = nullptr;
};

}  // namespace game
