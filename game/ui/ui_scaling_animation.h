#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/ui/scaling_target.h"

namespace game {

/// Scales an interface element through a list of sizes each time it is shown: from its resting
/// scale it heads for each target in turn at that target's speed (real time), resting one frame
/// on each, and stops on the last.
class UIScalingAnimation : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UIScalingAnimation>& t);

  /// Records the resting scale.
  void Awake() override;
  /// Restarts the scaling from the resting scale and the first target.
  void OnEnable() override;

 private:
  void LoadScalingSettings(int index);
  engine::Coroutine Animate();

  engine::Node* uiRect = nullptr;
  engine::Vec3 defaultScale{1.0f};
  std::vector<ScalingTarget> targetScaleList;
  int targetScaleIndex = 0;
  engine::Vec3 targetScale{1.0f};
  float scalingSpeed = 0.0f;
};

}  // namespace game
