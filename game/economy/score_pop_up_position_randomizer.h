#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Puts a pop-up at a random local position (x, y in the given ranges, z 0) at its start,
/// before the pop-up records its path.
class ScorePopUpPositionRandomizer : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ScorePopUpPositionRandomizer>& t);
  void Start() override;

 private:
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
};

}  // namespace game
