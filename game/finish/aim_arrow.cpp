/*
 * Swings an arrow up and down, turns the cannon's barrel towards it and, on a tap, carries the hip
 * away along the barrel. `doMove` links the steps: StartAiming sets it, Update swings and accepts
 * a tap only while it is set, and Shoot clears it, so each start gives one shot. The flight then
 * runs as a coroutine beside Update.
 */
#include "game/finish/aim_arrow.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/services/services.h"
#include "game/camera/camera_controller.h"
#include "game/player/jetpack.h"
#include "game/services/sfx_controller.h"

namespace game {

void AimArrow::Describe(engine::TypeBuilder<AimArrow>& t) {
  t.Field("movementSpeed", &AimArrow::movementSpeed)
      .AtLeast(0)
      .Field("maxY", &AimArrow::maxY)
      .State()
      .Field("minY", &AimArrow::minY)
      .State()
      .Field("dir", &AimArrow::dir)
      .State()
      .Field("doMove", &AimArrow::doMove)
      .State()
      .Field("cannon", &AimArrow::cannon)
      .Field("cannonSmokeFX", &AimArrow::cannonSmokeFX)
      .Field("cameraFollowSpeed", &AimArrow::cameraFollowSpeed)
      .AtLeast(0)
      .Field("playerTag", &AimArrow::playerTag)
      .Field("hipTag", &AimArrow::hipTag)
      .Field("shootForce", &AimArrow::shootForce)
      .AtLeast(0)
      .Action("StartAiming", &AimArrow::StartAiming);
}

void AimArrow::Awake() {
  player = engine::GameObject::FindWithTag(playerTag);
  hip = engine::GameObject::FindWithTag(hipTag);
  jetpackScript = player ? player->GetComponentInChildren<Jetpack>() : nullptr;
}

void AimArrow::Update() {
  if (doMove) {
    node().Translate({0.0f, dir * movementSpeed * engine::Time::deltaTime(), 0.0f});
    const float y = node().localPosition().y;
    // The direction is tested with the limit so that an overshoot cannot flip it twice: with
    // `maxY` 3, an arrow at 3.1 turns down and keeps going down even if the next frame still finds
    // it at 3.05.
    if (dir == 1 && y >= maxY)
      dir = -1;
    else if (dir == -1 && y <= minY)
      dir = 1;
    RotateCannon();
  }
  if (engine::Input::GetMouseButtonDown(0) && doMove) Shoot();
}

void AimArrow::StartAiming() { doMove = true; }

void AimArrow::SetMinMax(float min, float max) {
  maxY = max;
  minY = min;
  const engine::Vec3 p = node().position();
  node().SetPosition({p.x, minY, p.z});
}

void AimArrow::RotateCannon() {
  if (!cannon) return;
  const engine::Vec3 toArrow = node().position() - cannon->position();
  // An arrow exactly on the barrel's pivot gives no direction to look in, so the barrel keeps its
  // last rotation.
  if (glm::dot(toArrow, toArrow) > 0.0f) cannon->LookAt(node().position(), engine::kUp);
}

void AimArrow::Shoot() {
  doMove = false;
  if (hip && cannon)
    hip->node().SetPosition(cannon->position() + cannon->forward() * kMuzzleDistance);
  if (jetpackScript) jetpackScript->TurnKinematic(false);
  if (hip) {
    if (CameraController::instance) CameraController::instance->SetNewTarget(&hip->node());
    // Brings the hip back to full size after FinishLine::PutInCannonSequence has shrunk it to
    // nothing.
    engine::Tweens::Scale(hip->node(), 1.0f, 0.25f);
    StartCoroutine(ShootRagdoll());
  }
  if (cannonSmokeFX) cannonSmokeFX->Play();
  if (SFXController::instance) SFXController::instance->Cannon();
}

// Needs a non-null `hip`, which Shoot checks before starting it. The body is made kinematic and
// weightless because the loop sets its position itself.
engine::Coroutine AimArrow::ShootRagdoll() {
  auto* body = hip->GetComponent<engine::Rigidbody>();
  if (body) {
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
  }
  engine::Node& flying = body ? body->node() : hip->node();
  float timer = 0.0f;
  do {
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 aim = cannon ? cannon->forward() : engine::Vec3(0.0f);
    // At `shootForce` 40, a frame of 0.02 s moves the hip 0.8 units; without a cannon the step is
    // zero.
    flying.SetPosition(flying.position() + aim * shootForce * dt);
    timer += dt;
    co_await engine::NextFrame();
  } while (timer < kFlightSeconds);
}

}  // namespace game
