#pragma once
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Animator;
}

namespace game {

/// A door-like object: the first object on `collisionLayer` to enter it sets `triggerName` on
/// the door's animator; every later one is ignored.
class TriggerAnimatorOnCollision : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TriggerAnimatorOnCollision>& t);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  int32_t collisionLayer = 0;
  bool opened = false;
  engine::Animator* doorAnimator = nullptr;
  std::string triggerName;
};

}  // namespace game
