#include "game/camera/camera_controller.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace game {

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
  t.Field("target", &CameraController::target)
      .Field("targetOffset", &CameraController::targetOffset)
      .Field("targetRotationOffset", &CameraController::targetRotationOffset)
      .Field("rotationOffset", &CameraController::rotationOffset)
      .Field("targetPosition", &CameraController::targetPosition)
      .Field("offsets", &CameraController::offsets)
      .Action("SetTargetOffset", &CameraController::SetTargetOffset);
}

CameraController::~CameraController() {
  if (instance == this) instance = nullptr;
}

void CameraController::Awake() { instance = this; }

void CameraController::SetTargetOffset(int targetOffsetIndex) {
  if (targetOffsetIndex < 0 || targetOffsetIndex >= static_cast<int>(offsets.size())) {
    engine::Debug::Warn("game", "CameraController on " + gameObject()->name() + ": no set-up " +
                                    std::to_string(targetOffsetIndex) + " (the table holds " +
                                    std::to_string(offsets.size()) + ")");
    return;
  }
  const OffsetSetup& s = offsets[targetOffsetIndex];
  targetOffset = engine::Vec3(s.xOffset, s.yOffset, s.zOffset);
  targetRotationOffset = engine::Vec3(s.xRotationOffset, s.yRotationOffset, s.zRotationOffset);
  rotationOffset = targetRotationOffset;
  CalculateTargetPosition();
}

void CameraController::CalculateTargetPosition() {
  if (target) targetPosition = target->position() + targetOffset;
}

}  // namespace game
