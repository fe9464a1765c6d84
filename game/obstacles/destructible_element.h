#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Node;
}

namespace game {

/// A level object shown whole until one of its pieces is struck. Its first child is the intact
/// model; each later child that carries a piece is told, at start, the element's radius, force
/// and upward modifier.
class DestructibleElement : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DestructibleElement>& t);

  /// Takes the intact model and hands the values to the pieces.
  void Start() override;

  /// Hides the intact model.
  void Hit();
  float DestructRadius() const { return destructRadius; }
  float DestructForce() const { return destructForce; }
  float DestructUpwardModifier() const { return destructUpwardModifier; }

 private:
  engine::Node* wholeObjectGFX = nullptr;
  float destructRadius = 0.5f;
  float destructForce = 10.0f;
  float destructUpwardModifier = 1.0f;
};

}  // namespace game
