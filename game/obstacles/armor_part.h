#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
class Prefab;
class Rigidbody;
}  // namespace engine

namespace game {

/// One piece of armor on a bone of the player's ragdoll. Knocked off, its model leaves the bone
/// with a body of its own and is flung up and sideways, an effect plays where it came off, and
/// the damage system records the loss.
class ArmorPart : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ArmorPart>& t);

  /// Takes the bone's own body.
  void Awake() override;

  /// Knocks this piece off (whether or not it is already off; the destructor tests that).
  void DestroyArmor();
  bool IsDestroyed() const { return isDestroyed; }
  /// Adds `force` to the bone's body as an impulse.
  void Push(const engine::Vec3& force);
  const std::string& Key() const { return key; }

 private:
  void ApplyRandomizedForce(engine::GameObject* obj);

  engine::Rigidbody* boneRB = nullptr;
  std::string key;
  engine::GameObject* gfx = nullptr;
  engine::Prefab* destructionEffect = nullptr;
  bool isDestroyed = false;
  float forceUp = 10.0f;
  float minSideForce = -1.5f;
  float maxSideForce = 1.5f;
};

}  // namespace game
