/*
 * Runs the end of a level from one trigger. Bots that cross raise `playersPlace`; the player's
 * first crossing fixes the place shown and starts three coroutines side by side, which centre the
 * ragdoll, drop it through the door and raise the cannon platform. They do not wait for each
 * other: their order comes only from real-time delays built on the same fields, so a delay changed
 * in one must be matched in the others. PutInCannon is a separate sequence with the robot hand,
 * and both routes finish by starting the aim arrow.
 */
#include "game/finish/finish_line.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/services/services.h"
#include "game/camera/camera_controller.h"
#include "game/finish/aim_arrow.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/ui_manager.h"
#include "game/player/bot_ai.h"
#include "game/player/jetpack.h"

namespace game {

namespace {
// The player is always found by this tag; `playerTag` is kept for scene data only.
const char* const kPlayerTag = "Player";
constexpr int kEndingCameraSetup = 2;
}  // namespace

void FinishLine::Describe(engine::TypeBuilder<FinishLine>& t) {
  t.Field("playerLayer", &FinishLine::playerLayer)
      .Between(0, 31)
      .Field("botLayer", &FinishLine::botLayer)
      .Between(0, 31)
      .Field("triggered", &FinishLine::triggered)
      .State()
      .Field("centerAt", &FinishLine::centerAt)
      .Field("robotHand", &FinishLine::robotHand)
      .Field("robotHandTag", &FinishLine::robotHandTag)
      .Field("finishDoorAnimator", &FinishLine::finishDoorAnimator)
      .Field("centerRagdollTime", &FinishLine::centerRagdollTime)
      .AtLeast(0)
      .Field("putInCannonAnimationLength", &FinishLine::putInCannonAnimationLength)
      .AtLeast(0)
      .Field("putInCannonAnimationSpeed", &FinishLine::putInCannonAnimationSpeed)
      .Positive()
      .Field("putInCannonAnimationWaitTime", &FinishLine::putInCannonAnimationWaitTime)
      .AtLeast(0)
      .Field("fallInWaitTime", &FinishLine::fallInWaitTime)
      .AtLeast(0)
      .Field("riseCannonPlatformWaitTime", &FinishLine::riseCannonPlatformWaitTime)
      .AtLeast(0)
      .Field("riseCannonPlatformLength", &FinishLine::riseCannonPlatformLength)
      .AtLeast(0)
      .Field("cannonPlatformKey", &FinishLine::cannonPlatformKey)
      .Field("aimArrowTag", &FinishLine::aimArrowTag)
      .Field("hipTag", &FinishLine::hipTag)
      .Field("playerTag", &FinishLine::playerTag)
      .Field("playersPlace", &FinishLine::playersPlace)
      .State()
      .Action("PutInCannon", &FinishLine::PutInCannon)
      .Action("ClearAllVelocity", &FinishLine::ClearAllVelocity)
      .Action("SetKinematicBones", &FinishLine::SetKinematicBones);
}

void FinishLine::Awake() {
  if (engine::GameObject* arrow = engine::GameObject::FindWithTag(aimArrowTag))
    aimArrow = arrow->GetComponent<AimArrow>();
  playerGO = engine::GameObject::FindWithTag(kPlayerTag);
  jetpackScript = playerGO ? playerGO->GetComponentInChildren<Jetpack>() : nullptr;
  hipGO = engine::GameObject::FindWithTag(hipTag);
  hipRB = hipGO ? hipGO->GetComponent<engine::Rigidbody>() : nullptr;
  // The starting z is kept so that WriteReport can tell how far the hip has travelled.
  if (hipGO) hipStartZ_ = hipGO->node().position().z;
  if (engine::GameObject* platform = engine::GameObject::FindWithTag(cannonPlatformKey)) {
    endingHolder = &platform->node();
    cannonPlatformAnimator = platform->GetComponent<engine::Animator>();
  }
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  const int layer = other.gameObject()->layer();
  // `triggered` lets the ending start once; further colliders on the player's layer find it set
  // and go on to the bot check below.
  if (layer == playerLayer && !triggered) {
    if (GameplayLoop::instance) GameplayLoop::instance->Ending();
    triggered = true;
    StartCoroutine(CenterRagdoll());
    StartCoroutine(FallIn());
    StartCoroutine(RiseCannonPlatform());
    engine::RenderSettings::SetFog(false);
    // Copied now because bots that arrive later go on raising `playersPlace`.
    placeShown_ = playersPlace;
    if (UIManager::instance) UIManager::instance->SetPlace(playersPlace);
    return;
  }
  if (layer != botLayer) return;
  engine::Node* botNode = FindParent(&other.node());
  if (!botNode) return;
  // Not null here: FindParent returns only a node that carries a BotAI.
  BotAI* bot = botNode->gameObject()->GetComponent<BotAI>();
  // Asked before Finish is called, so that a bot already marked as finished is not counted again
  // when another of its colliders enters.
  if (!bot->HasFinished()) ++playersPlace;
  bot->Finish();
}

// The search starts at the collider's own node and climbs, since the collider may sit on a limb
// far below the node with the BotAI.
engine::Node* FinishLine::FindParent(engine::Node* obj) const {
  for (engine::Node* n = obj; n; n = n->parent())
    if (n->gameObject()->GetComponent<BotAI>()) return n;
  return nullptr;
}

void FinishLine::ClearAllVelocity() {
  if (jetpackScript) jetpackScript->ClearRagdollVelocity();
}

void FinishLine::SetKinematicBones(bool tof) {
  if (jetpackScript) jetpackScript->TurnKinematic(tof);
}

// Has no wait, so it runs through in one go and leaves the tween to do the moving. The hip is made
// kinematic and weightless first, so that physics does not pull against the tween.
engine::Coroutine FinishLine::CenterRagdoll() {
  ClearAllVelocity();
  if (!hipRB) co_return;
  hipRB->SetIsKinematic(true);
  hipRB->SetUseGravity(false);
  if (centerAt) engine::Tweens::Move(hipRB->node(), centerAt->position(), centerRagdollTime);
}

// With `centerRagdollTime` 1 and `fallInWaitTime` 2, the door opens and the bones are released at
// 1 s, and the camera pauses and the door closes at 3.45 s.
engine::Coroutine FinishLine::FallIn() {
  if (CameraController::instance) CameraController::instance->SetSpeed(25.0f);
  co_await engine::WaitForSecondsRealtime(centerRagdollTime);
  if (finishDoorAnimator) finishDoorAnimator->SetTrigger("Open");
  SetKinematicBones(false);
  co_await engine::WaitForSecondsRealtime(fallInWaitTime + 0.45f);
  if (CameraController::instance) CameraController::instance->SetPaused(true);
  if (finishDoorAnimator) finishDoorAnimator->SetTrigger("Close");
}

engine::Coroutine FinishLine::RiseCannonPlatform() {
  // Repeats FallIn's delays with 0.6 in place of 0.45, so the bones freeze and the platform rises
  // about 0.15 s after the camera has paused; with the times above, at 3.6 s.
  co_await engine::WaitForSecondsRealtime(centerRagdollTime + fallInWaitTime + 0.6f);
  SetKinematicBones(true);
  if (cannonPlatformAnimator) cannonPlatformAnimator->SetTrigger("Show");
  co_await engine::WaitForSecondsRealtime(riseCannonPlatformLength);
  if (UIManager::instance) UIManager::instance->DisableDummyUI();
  if (CameraController* camera = CameraController::instance) {
    camera->SetSpeed(15.0f);
    // Undoes the pause set by FallIn; if this ran before that pause, the camera would stay still
    // through the aiming.
    camera->SetPaused(false);
    // Without a platform or a first child on it, the camera keeps its present target.
    if (endingHolder && endingHolder->GetChild(0)) camera->SetNewTarget(endingHolder->GetChild(0));
    camera->SetTargetOffset(kEndingCameraSetup);
  }
  if (aimArrow) aimArrow->StartAiming();
}

void FinishLine::PutInCannon() { StartCoroutine(PutInCannonSequence()); }

engine::Coroutine FinishLine::PutInCannonSequence() {
  // The speed shortens both the wait and the animation: at speed 2, a wait of 1 s and a length of
  // 3 s become 0.5 s and 1.5 s. Describe requires a positive speed, since it is the divisor here.
  const float perSpeed = 1.0f / putInCannonAnimationSpeed;
  co_await engine::WaitForSecondsRealtime(putInCannonAnimationWaitTime * perSpeed);
  if (finishDoorAnimator) finishDoorAnimator->SetTrigger("Open");
  float timer = 0.0f;
  const float total = putInCannonAnimationLength * perSpeed;
  SetKinematicBones(true);
  // The hip is set on the robot hand anew each frame, with the bones already kinematic. Unscaled
  // time keeps this going while game time is stopped, like the waits around it.
  while (timer < total) {
    if (hipRB && robotHand) hipRB->node().SetPosition(robotHand->position());
    timer += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame();
  }
  // The hip shrinks away inside the cannon; AimArrow::Shoot scales it up again.
  if (hipGO) engine::Tweens::Scale(hipGO->node(), 0.0f, 0.2f);
  if (CameraController::instance) CameraController::instance->SetTargetOffset(kEndingCameraSetup);
  if (aimArrow) aimArrow->StartAiming();
}

void FinishLine::WriteReport(engine::Report& report) const {
  report.Set("game", "finished", triggered);
  // Bots arriving after the player still raise the count, which is no longer shown.
  report.Set("game", "place", static_cast<long long>(placeShown_ > 0 ? placeShown_ : playersPlace));
  // The travel is signed, so a hip that ends behind its start gives a negative number; without a
  // hip the entry is left out.
  if (hipGO)
    report.Set("game", "hipTravel", static_cast<double>(hipGO->node().position().z - hipStartZ_));
}

}  // namespace game
