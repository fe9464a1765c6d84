#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Moves its object sideways once at start, to a world x drawn from [minX, maxX]; seeded by the
/// level, to the same x on every play of a level.
class RandomizeXPosition : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RandomizeXPosition>& t);
  void Start() override;

 private:
  float maxX = 0.0f;
  float minX = 0.0f;
  bool seedByLevel = false;
};

}  // namespace game
