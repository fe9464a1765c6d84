#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Prefab;
}

namespace game {

/// Goes off once, when a body on one of the listed layers enters it: that body alone is blown
/// away from the bomb, the explosion effect plays, and the bomb is gone 0.1 s later.
class Bomb : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Bomb>& t);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Explode(engine::Collider& other);

  std::vector<int32_t> collideWith;
  float explosionForce = 0.0f;
  engine::Prefab* explosionEffectTemplate = nullptr;
  bool exploded = false;
};

}  // namespace game
