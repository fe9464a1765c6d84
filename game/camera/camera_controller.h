#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/camera/offset_setup.h"

namespace engine {
class SkyGradient;
}

namespace game {

/// Moves the scene's camera after a target node, keeping the offset and rotation of the set-up
/// in use from its table of set-ups. Each physics step it glides and turns towards them at
/// capped speeds; during the race a repeating view test switches between the primary and the
/// secondary race set-up when level geometry hides the target.
class CameraController : public engine::Component {
 public:
  static inline engine::Single<CameraController> instance;
  static void Describe(engine::TypeBuilder<CameraController>& t);
  ~CameraController() override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  /// Switches to set-up `targetOffsetIndex`: its offset, and its rotation both as the goal and
  /// as the rotation the camera turns towards; the goal position follows. An index outside the
  /// table is ignored with a warning.
  void SetTargetOffset(int targetOffsetIndex);
  /// Follows `newTarget` from now on (the camera glides to it; null stops the follow).
  void SetNewTarget(engine::Node* newTarget);
  /// The cap on the camera's glide, in units per second.
  void SetSpeed(float newSpeed);
  /// While paused the camera neither moves nor turns.
  void SetPaused(bool p);
  /// Hands the sky colours (top first) to the sky gradient of the scene's main camera.
  void SetGradient(const std::vector<engine::Color>& gradient);
  /// Sets the vertical field of view of the scene's main camera, in degrees.
  void SetFOV(float newFOV);

  /// The offset of the set-up in use.
  engine::Vec3 GetTargetOffset() const { return targetOffset; }
  /// The race set-up chosen last by the view test.
  int GetCurrentAngleIndex() const { return currentAngleIndex; }
  /// True while the camera holds still.
  bool IsPaused() const { return paused; }
  /// The node followed (null: none).
  engine::Node* GetTarget() const { return target; }
  /// The cap on the glide, in units per second.
  float GetSpeed() const { return movementSpeed; }

 private:
  void AdaptGameplayCameraAngle();
  void ChangeOffset(float dt);
  void CalculateTargetPosition();

  engine::SkyGradient* cameraGradient = nullptr;
  bool paused = false;
  engine::Node* target = nullptr;
  bool autoSetupOffset = false;
  float movementSpeed = 0.0f;
  float rotationSpeed = 0.0f;
  float rotationOffsetChangeSpeed = 0.0f;
  engine::Vec3 targetOffset{0.0f};
  engine::Vec3 targetRotationOffset{0.0f};
  engine::Vec3 rotationOffset{0.0f};
  engine::Vec3 targetPosition{0.0f};
  std::vector<OffsetSetup> offsets;
  int gameplayPrimaryAngleIndex = 1;
  int gameplaySecondaryAngleIndex = 4;
  int currentAngleIndex = 0;
  std::vector<int> environmentLayer;  // layer numbers
  float adaptCameraAngleTimer = 0.5f;
  int minIntervalsForCameraAngle = 0;
  int currentCameraAngleIntervals = 0;
};

}  // namespace game
