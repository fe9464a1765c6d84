#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/data/registry.h"
#include "game/camera/offset_setup.h"

namespace game {

/// Moves the scene's camera after a target node, keeping the offset and rotation of the set-up
/// in use from its table of set-ups.
class CameraController : public engine::Component {
 public:
  static inline CameraController* instance = nullptr;
  static void Describe(engine::TypeBuilder<CameraController>& t);
  ~CameraController() override;

  void Awake() override;

  /// Switches to set-up `targetOffsetIndex`: its offset, and its rotation both as the goal and
  /// as the rotation the camera turns towards; the goal position follows. An index outside the
  /// table is ignored.
  void SetTargetOffset(int targetOffsetIndex);
  /// The offset of the set-up in use.
  engine::Vec3 GetTargetOffset() const { return targetOffset; }

 private:
  void CalculateTargetPosition();

  engine::Node* target = nullptr;
  engine::Vec3 targetOffset{0.0f};
  engine::Vec3 targetRotationOffset{0.0f};
  engine::Vec3 rotationOffset{0.0f};
  engine::Vec3 targetPosition{0.0f};
  std::vector<OffsetSetup> offsets;
};

}  // namespace game
