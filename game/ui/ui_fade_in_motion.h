#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Slides an interface element in each time it is shown: it starts at its resting position plus
/// `startOffset` and moves back to rest at `motionSpeed` local units per second of real time.
class UIFadeInMotion : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UIFadeInMotion>& t);

  /// Records the resting position.
  void Awake() override;
  /// Starts the slide from the offset.
  void OnEnable() override;

 private:
  engine::Coroutine Animate();

  engine::Node* uiRect = nullptr;
  engine::Vec3 uiPosition{0.0f};
  engine::Vec3 startOffset{0.0f};
  float motionSpeed = 0.0f;
};

}  // namespace game
