#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Material;
}

namespace game {

/// Scrolls the texture of a treadmill belt sideways on real time (it runs while the game is
/// frozen), wrapping the offset at `repeatAt`.
class MoveTreadmill : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MoveTreadmill>& t);

  void Update() override;

 private:
  float repeatAt = 1.0f;
  float currentOffset = 0.0f;
  engine::Material* treadmillMat = nullptr;
  float speed = 0.0f;
};

}  // namespace game
