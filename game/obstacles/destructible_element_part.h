#pragma once
#include <cstdint>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class MeshCollider;
}

namespace game {

class DestructibleElement;

/// One piece of a destructible element. Struck by an object on `collisionLayer`, it hides the
/// intact model and releases itself and every piece within `destructRadius`: each one leaves
/// the element, falls, is blown away from the object that struck, shrinks to nothing over 1 s
/// of game time and is switched off 1 s of real time after its release.
class DestructibleElementPart : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DestructibleElementPart>& t);

  /// Takes the piece's own mesh collider.
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Belongs to `de` from now on, with its radius, force and upward modifier.
  void SetParent(DestructibleElement* de);
  /// Releases and blows away this piece from `explosionCenter`, unless it was struck itself.
  void Destruct(const engine::Vec3& explosionCenter);
  bool IsHit() const { return hit; }

 private:
  void DestructSurrounding();
  void Release(const engine::Vec3& explosionCenter);
  engine::Coroutine DisablePartTimer(float timer);

  DestructibleElement* destructibleElement = nullptr;
  int32_t collisionLayer = 17;
  bool hit = false;
  engine::MeshCollider* meshCollider = nullptr;
  int32_t hazardLayer = 11;
  float destructRadius = 2.5f;
  float destructForce = 10.0f;
  float destructUpwardModifier = 1.0f;
  engine::Vec3 collisionPos{0.0f};
};

}  // namespace game
