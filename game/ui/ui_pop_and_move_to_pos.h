#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class RectTransform;
}

namespace game {

/// A group of coin icons (its children, each with a UIPositionAnimation) that pop up at random
/// local positions in [minX, maxX] x [minY, maxY] and then follow their own paths.
class UIPopAndMoveToPos : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UIPopAndMoveToPos>& t);

  /// Places every child at random and makes that its path's start.
  void Start() override;

 private:
  void RandomizeCoinPosition(engine::RectTransform& coinRect);

  std::vector<engine::RectTransform*> coins;
  engine::RectTransform* target = nullptr;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
};

}  // namespace game
