#pragma once
#include <cstdint>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
}

namespace game {

/// Knocks a piece of armor off the player's bone that touches it: the bone is jolted towards
/// the destructor, the camera shakes and the hit sound plays. After a knock-off it waits
/// `cooldown` seconds of game time before the next.
class ArmorDestructor : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ArmorDestructor>& t);

  /// Ready at once: the timer starts at the cooldown.
  void Start() override;
  /// The timer grows by the frame time.
  void Update() override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Contact(engine::GameObject* obj);

  int32_t playerLayer = 9;
  float cooldown = 0.0f;
  float timer = 0.0f;
  float pushForce = 10.0f;
};

}  // namespace game
