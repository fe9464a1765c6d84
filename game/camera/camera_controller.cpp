/*
 * Keeps the camera at an offset from its target and turns it to a set rotation, with both
 * movements capped per physics step. Start takes the offset and rotation from the camera's
 * placement in the scene or from the first set-up of the table. FixedUpdate then closes in on
 * those goals, while a repeating timer may replace them through SetTargetOffset when the view of
 * the target is blocked. The goals are shared fields, so a switch takes effect at the next physics
 * step.
 */
#include "game/camera/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/flow/gameplay_loop.h"

namespace game {
namespace {

// Turns `from` towards `to` by at most `maxDegrees`, arriving when closer.
engine::Quat RotateTowards(const engine::Quat& from, const engine::Quat& to, float maxDegrees) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
  // to measure the shorter way round. The cap at 1 keeps rounding from handing acos a value
  // outside its domain, which would give NaN.
  const float cosHalf = std::min(1.0f, std::fabs(glm::dot(from, to)));
  const float angle = glm::degrees(2.0f * std::acos(cosHalf));
  // The tiny-angle test also keeps the division below away from zero when maxDegrees is zero or
  // negative.
  if (angle <= maxDegrees || angle <= 1e-4f) return to;
  // With 90 degrees to go and a cap of 3, the fraction is 3 / 90, so this step turns 3 degrees.
  return glm::slerp(from, to, std::max(0.0f, maxDegrees) / angle);
}

// The object the scene draws through: the one tagged "MainCamera", else the first camera on.
engine::GameObject* MainCameraObject() {
  if (engine::GameObject* tagged = engine::GameObject::FindWithTag("MainCamera")) return tagged;
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->gameObject() : nullptr;
}

}  // namespace

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
  t.Field("paused", &CameraController::paused)
      .Field("target", &CameraController::target)
      .Field("autoSetupOffset", &CameraController::autoSetupOffset)
      .Field("movementSpeed", &CameraController::movementSpeed)
      .AtLeast(0)
      .Field("rotationSpeed", &CameraController::rotationSpeed)
      .AtLeast(0)
      .Field("rotationOffsetChangeSpeed", &CameraController::rotationOffsetChangeSpeed)
      .AtLeast(0)
      .Field("targetOffset", &CameraController::targetOffset)
      .State()
      .Field("targetRotationOffset", &CameraController::targetRotationOffset)
      .State()
      .Field("rotationOffset", &CameraController::rotationOffset)
      .State()
      .Field("targetPosition", &CameraController::targetPosition)
      .State()
      .Field("offsets", &CameraController::offsets)
      .Field("gameplayPrimaryAngleIndex", &CameraController::gameplayPrimaryAngleIndex)
      .AtLeast(0)
      .Field("gameplaySecondaryAngleIndex", &CameraController::gameplaySecondaryAngleIndex)
      .AtLeast(0)
      .Field("currentAngleIndex", &CameraController::currentAngleIndex)
      .State()
      .Field("environmentLayer", &CameraController::environmentLayer)
      .Between(0, 31)
      .Field("adaptCameraAngleTimer", &CameraController::adaptCameraAngleTimer)
      .Positive()
      .Field("minIntervalsForCameraAngle", &CameraController::minIntervalsForCameraAngle)
      .AtLeast(0)
      .Field("currentCameraAngleIntervals", &CameraController::currentCameraAngleIntervals)
      .State()
      .Action("SetTargetOffset", &CameraController::SetTargetOffset)
      .Action("SetSpeed", &CameraController::SetSpeed)
      .Action("SetPaused", &CameraController::SetPaused)
      .Action("SetFOV", &CameraController::SetFOV);
}

CameraController::~CameraController() {
  // Only the current instance clears the pointer, so destroying an older controller does not
  // unregister a newer one.
  if (instance == this) instance = nullptr;
}

void CameraController::Awake() {
  instance = this;
  engine::GameObject* camera = MainCameraObject();
  // Without any camera the gradient is looked for on this object. It may still be null, which
  // SetGradient allows for.
  cameraGradient = (camera ? camera : gameObject())->GetComponent<engine::SkyGradient>();
}

void CameraController::Start() {
  engine::Node& self = node();
  if (autoSetupOffset) {
    targetRotationOffset = self.localEulerAngles();
    // The offset runs from target to camera, so adding it to the target's position gives back the
    // placement made in the scene.
    if (target) targetOffset = self.position() - target->position();
    rotationOffset = targetRotationOffset;
    CalculateTargetPosition();
  } else {
    SetTargetOffset(0);
  }
  // The camera jumps to its place here, so the first frames show no glide. The rotation is not set
  // and is reached in FixedUpdate.
  if (target) self.SetPosition(target->position() + targetOffset);
  currentAngleIndex = gameplayPrimaryAngleIndex;
  InvokeRepeating([this] { AdaptGameplayCameraAngle(); }, 0.0f, adaptCameraAngleTimer);
}

void CameraController::FixedUpdate() {
  if (!target || paused) return;
  const float dt = engine::Time::fixedDeltaTime();
  // The rotation goal and the target position are refreshed before the camera moves, so it heads
  // for where the target is in this step. At a movementSpeed of 10 and a step of 0.02 s it covers
  // at most 0.2 units.
  ChangeOffset(dt);
  CalculateTargetPosition();
  engine::Node& self = node();
  self.SetPosition(engine::MoveTowards(self.position(), targetPosition, movementSpeed * dt));
  self.SetRotation(
      RotateTowards(self.rotation(), engine::EulerDegrees(rotationOffset), rotationSpeed * dt));
}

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
  // Both rotations change together, so after a switch the visible turn is paced by rotationSpeed
  // alone.
  rotationOffset = targetRotationOffset;
  CalculateTargetPosition();
}

void CameraController::SetNewTarget(engine::Node* newTarget) { target = newTarget; }

void CameraController::SetSpeed(float newSpeed) { movementSpeed = newSpeed; }

void CameraController::SetPaused(bool p) { paused = p; }

void CameraController::SetGradient(const std::vector<engine::Color>& gradient) {
  if (cameraGradient) cameraGradient->SetColors(gradient);
}

void CameraController::SetFOV(float newFOV) {
  if (engine::Camera* camera = engine::Camera::main()) camera->SetFieldOfView(newFOV);
}

void CameraController::AdaptGameplayCameraAngle() {
  if (!GameplayLoop::instance || GameplayLoop::instance->GetGameplayState() != GameplayState::Game)
    return;
  // Ticks are counted only in the Game state, and the count carries on until a set-up is chosen
  // below.
  ++currentCameraAngleIntervals;
  if (!target) return;
  const int primary = gameplayPrimaryAngleIndex;
  if (primary < 0 || primary >= static_cast<int>(offsets.size())) return;
  const OffsetSetup& s = offsets[primary];
  const engine::Vec3 goal = target->position();
  // The test starts from where the primary set-up would place the camera, not from where the
  // camera is. The result therefore does not depend on the set-up in use, and the view can return
  // to the primary one once it is clear.
  const engine::Vec3 probe = goal + engine::Vec3(s.xOffset, s.yOffset, s.zOffset);
  const bool blocked =
      engine::Physics::Linecast(probe, goal, engine::LayerMask::FromLayers(environmentLayer));
  // The comparison is strict: with a minimum of 2, the choice falls on the third tick, and the
  // count then restarts even if the same set-up is chosen again.
  if (currentCameraAngleIntervals <= minIntervalsForCameraAngle) return;
  currentAngleIndex = blocked ? gameplaySecondaryAngleIndex : gameplayPrimaryAngleIndex;
  SetTargetOffset(currentAngleIndex);
  currentCameraAngleIntervals = 0;
}

void CameraController::ChangeOffset(float dt) {
  rotationOffset =
      engine::MoveTowards(rotationOffset, targetRotationOffset, rotationOffsetChangeSpeed * dt);
}

void CameraController::CalculateTargetPosition() {
  // Without a target the last goal position is kept.
  if (target) targetPosition = target->position() + targetOffset;
}

}  // namespace game
