#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/data/registry.h"

namespace game {

/// One camera set-up: the camera's offset from its target (world axes) and its world rotation
/// as Euler angles in degrees.
struct OffsetSetup {
  static void Describe(engine::RecordBuilder<OffsetSetup>& t);

  float xOffset = 0.0f;
  float yOffset = 0.0f;
  float zOffset = 0.0f;
  float xRotationOffset = 0.0f;
  float yRotationOffset = 0.0f;
  float zRotationOffset = 0.0f;
};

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
