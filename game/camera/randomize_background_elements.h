#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Scatters the direct children of its node once at start: a random shift, a random turn about
/// each child's own up axis and a random x and z scale (the y scale is kept). Seeded by the
/// level, every play of a level scatters them the same way.
class RandomizeBackgroundElements : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RandomizeBackgroundElements>& t);
  void Start() override;

 private:
  float minScale = 0.0f;
  float maxScale = 0.0f;
  float minNoiseX = 0.0f;
  float maxNoiseX = 0.0f;
  float minNoiseY = 0.0f;
  float maxNoiseY = 0.0f;
  float minNoiseZ = 0.0f;
  float maxNoiseZ = 0.0f;
  bool seedByLevel = false;
};

}  // namespace game
