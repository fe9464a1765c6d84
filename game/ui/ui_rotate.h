#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Spins an interface element about its own axes, in degrees per second of real time.
class UIRotate : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UIRotate>& t);

  void Awake() override;
  /// Turns by this frame's share of the three speeds.
  void Update() override;

 private:
  engine::Node* uiRect = nullptr;
  float xRotationSpeed = 0.0f;
  float yRotationSpeed = 0.0f;
  float zRotationSpeed = 0.0f;
};

}  // namespace game
