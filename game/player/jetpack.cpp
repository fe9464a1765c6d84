/*
 * Runs one character's jetpack as a heat balance advanced one physics step at a time. Activate and
 * Stop are the two alternatives for a step: the first adds heat and pushes the mid-spine, the
 * second removes heat, and Activate hands over to Stop while firing is locked or forbidden. Both
 * end by refreshing the heat display and the sounds, which act for the player alone. Exactly one
 * of them should run per physics step, because each adds or removes a whole step of heat. Start
 * has to come first, as it sets the height limit that Activate compares with.
 */
#include "game/player/jetpack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/player/jetpack_ui.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"

namespace game {
namespace {
constexpr float kWarningTweenSeconds = 0.2f;
// Heat is summed in steps of 0.02 s, which float does not hold exactly: fifty of them fall a
// hair short of 1. Heat this close to an end counts as the end, so that firing for exactly the
// capacity overheats and cooling for exactly the cooldown unlocks.
constexpr float kHeatTolerance = 1e-4f;

// Returns the ends as exact values, which is what lets Activate compare with the capacity and Stop
// compare with 0 by plain equality. With a capacity of 1, a heat of 0.99995 becomes 1 and one of
// 0.00005 or below becomes 0.
float ClampHeat(float heat, float capacity) {
  if (heat >= capacity - kHeatTolerance) return capacity;
  if (heat <= kHeatTolerance) return 0.0f;
  return heat;
}
constexpr const char* kFinishLineTag = "FinishLine";
}  // namespace

void Jetpack::Describe(engine::TypeBuilder<Jetpack>& t) {
  // Bots do without these three services: each call to them below is reached only when isPlayer is
  // set.
  const auto player = [](const Jetpack& j) { return j.isPlayer; };
  t.NeedsWhen<SFXController>(player)
      .NeedsWhen<VibrationController>(player)
      .NeedsWhen<JetpackUI>(player)
      .Field("canMove", &Jetpack::canMove)
      .Field("bones", &Jetpack::bones)
      .Field("head", &Jetpack::head)
      .Field("midSpine", &Jetpack::midSpine)
      .Field("jetpackForceVector", &Jetpack::jetpackForceVector)
      .Field("jetpackForce", &Jetpack::jetpackForce)
      .AtLeast(0)
      .Field("reducedJetpackForce", &Jetpack::reducedJetpackForce)
      .AtLeast(0)
      .Field("jetpackForceInUse", &Jetpack::jetpackForceInUse)
      .State()
      .Field("startPushForce", &Jetpack::startPushForce)
      .AtLeast(0)
      .Field("maxJetpackPosY", &Jetpack::maxJetpackPosY)
      .Field("maxY", &Jetpack::maxY)
      .State()
      .Field("overheatingTimer", &Jetpack::overheatingTimer)
      .Positive()
      .Field("overheatingCooldownSpeed", &Jetpack::overheatingCooldownSpeed)
      .AtLeast(0)
      .Field("overheat", &Jetpack::overheat)
      .State()
      .Field("hasOverheated", &Jetpack::hasOverheated)
      .State()
      .Field("thrustR", &Jetpack::thrustR)
      .Field("thrustL", &Jetpack::thrustL)
      .Field("isPlayer", &Jetpack::isPlayer)
      .Field("overheatingGradient", &Jetpack::overheatingGradient)
      .Field("overheatingGradientMaxAlpha", &Jetpack::overheatingGradientMaxAlpha)
      .Between(0, 255)
      .Field("warningPopUp", &Jetpack::warningPopUp)
      .Field("uprightTorque", &Jetpack::uprightTorque)
      .AtLeast(0.0)
      .Action("Activate", &Jetpack::Activate)
      .Action("Stop", &Jetpack::Stop)
      .Action("Enable", &Jetpack::Enable)
      .Action("ClearRagdollVelocity", &Jetpack::ClearRagdollVelocity)
      .Action("TurnKinematic", &Jetpack::TurnKinematic)
      .Require(
          "midSpine", [](const Jetpack& j) { return j.midSpine != nullptr; },
          "needs the bone that the thrust pushes and whose height is tested");
}

void Jetpack::Start() {
  if (engine::GameObject* finishLine = engine::GameObject::FindWithTag(kFinishLineTag)) {
    // maxJetpackPosY is an offset above the finish line, not a world height: a line at 40 with an
    // offset of 5 puts the limit at 45.
    maxY = finishLine->node().position().y + maxJetpackPosY;
  } else {
    // Without a finish line there is no height to measure from: the thrust is never reduced.
    maxY = std::numeric_limits<float>::infinity();
    engine::Debug::Warn("game", "Jetpack on " + gameObject()->name() +
                                    ": no object tagged FinishLine; the thrust is never reduced");
  }
  // RagdollSetup's start must run after this loop, or the bones freed here would undo its standing
  // pose.
  for (engine::Rigidbody* bone : bones) {
    if (!bone) continue;
    bone->SetUseGravity(true);
    bone->SetIsKinematic(false);
  }
  if (head)
    head->AddForce(engine::Vec3(0.0f, 0.0f, 1.0f) * startPushForce, engine::ForceMode::Impulse);
}

void Jetpack::Activate() {
  // Leaves before KeepUpright because Stop calls it itself; otherwise the torque and the tilt
  // sample would count twice in one step. Holding the finger down on a locked jetpack therefore
  // cools it just like letting go.
  if (hasOverheated || !canMove || !midSpine) {
    Stop();
    return;
  }
  KeepUpright();
  jetpackForceInUse = midSpine->node().position().y > maxY ? reducedJetpackForce : jetpackForce;
  ThrusterParticle(true);
  overheat = ClampHeat(overheat + engine::Time::fixedDeltaTime(), overheatingTimer);
  if (overheat != overheatingTimer) {
    const float length = glm::length(jetpackForceVector);
    if (length > 0.0f) {
      // The direction is normalised first, so jetpackForceInUse alone sets the strength; the
      // upgrade then stretches only z, leaving the lift unchanged.
      engine::Vec3 push = jetpackForceVector / length * jetpackForceInUse;
      push.z *= forwardThrustScale_;
      midSpine->AddForce(push);
    }
  } else {
    // The step that reaches the capacity gives no push. Later calls go to Stop until the heat is
    // 0, so overheats_ rises once per lock.
    hasOverheated = true;
    everOverheated_ = true;
    ++overheats_;
    if (isPlayer)
      VibrationController::instance.With([](VibrationController& v) { v.WarningVibration(); });
  }
  highestHeat_ = std::max(highestHeat_, overheat);
  SetupOverheatingUI();
  if (isPlayer) SFXController::instance.With([](SFXController& sfx) { sfx.JetpackStart(); });
}

void Jetpack::Stop() {
  if (canMove) KeepUpright();
  ThrusterParticle(false);
  // With a cooldown speed of 0.5 and steps of 0.02 s, each step removes 0.01, so a heat of 1 needs
  // 2 s to clear.
  overheat = ClampHeat(overheat - engine::Time::fixedDeltaTime() * overheatingCooldownSpeed,
                       overheatingTimer);
  // The lock opens only at 0, not as soon as the heat drops below the capacity.
  if (overheat == 0.0f) hasOverheated = false;
  SetupOverheatingUI();
  if (isPlayer) SFXController::instance.With([](SFXController& sfx) { sfx.JetpackStopped(); });
}

void Jetpack::Enable(bool tof) { canMove = tof; }

float Jetpack::SpineTilt() const {
  if (!midSpine) return 0.0f;
  // Rounding can carry the dot product slightly past 1, where acos gives NaN; one such value would
  // spoil tiltSum_ for the rest of the run.
  const float cosine = std::clamp(glm::dot(midSpine->node().up(), engine::kUp), -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

void Jetpack::KeepUpright() {
  if (!midSpine || midSpine->isKinematic()) return;
  // Sampled before the torque test, so the report has a mean tilt even when uprightTorque is 0.
  tiltSum_ += SpineTilt();
  ++tiltSteps_;
  if (uprightTorque <= 0.0f) return;
  // The axis that turns the spine's up onto the world's up, as long as the tilt's sine; the spin
  // damps it, so that it settles instead of swinging.
  const engine::Vec3 towardsUp = glm::cross(midSpine->node().up(), engine::kUp);
  midSpine->AddTorque((towardsUp - midSpine->angularVelocity() * 0.2f) * uprightTorque);
}

void Jetpack::AddCapacity(float seconds) {
  // A NaN or infinity let in here would stay in the capacity and upset every later heat
  // comparison.
  if (!std::isfinite(seconds)) return;
  overheatingTimer = std::max(0.0f, overheatingTimer + seconds);
}

void Jetpack::AddForwardThrust(float share) {
  if (!std::isfinite(share)) return;
  // Upgrades add up rather than compound: two of 0.03 give 1.06.
  forwardThrustScale_ = std::max(0.0f, forwardThrustScale_ + share);
}

void Jetpack::ClearRagdollVelocity() {
  for (engine::Rigidbody* bone : bones)
    if (bone) bone->SetVelocity(engine::Vec3(0.0f));
}

void Jetpack::TurnKinematic(bool tof) {
  for (engine::Rigidbody* bone : bones) {
    if (!bone) continue;
    bone->SetIsKinematic(tof);
    bone->SetUseGravity(!tof);
  }
}

void Jetpack::SetForwardShare(float share) {
  // The data's z is remembered on the first call, so shares do not multiply: 0.8 followed by 0.5
  // gives half the original, not 0.4. Since Activate normalises the vector, a smaller share tilts
  // the thrust upwards without weakening it.
  if (!baseForwardKnown_) {
    baseForward_ = jetpackForceVector.z;
    baseForwardKnown_ = true;
  }
  jetpackForceVector.z = baseForward_ * share;
}

void Jetpack::ApplyForce(const engine::Vec3& force) {
  for (engine::Rigidbody* bone : bones)
    if (bone) bone->AddForce(force, engine::ForceMode::Impulse);
}

void Jetpack::ThrusterParticle(bool active) {
  // Activate comes here every firing step, so Play is called only on a flame that is not already
  // playing.
  for (engine::ParticleSystem* flame : {thrustR, thrustL}) {
    if (!flame) continue;
    if (!active)
      flame->Stop();
    else if (!flame->isPlaying())
      flame->Play();
  }
}

void Jetpack::SetupOverheatingUI() {
  if (!isPlayer) return;
  const float heat = std::clamp(overheat, 0.0f, overheatingTimer);
  const float half = overheatingTimer * 0.5f;
  // Nothing shows in the lower half of the heat range. With a capacity of 2, a heat of 1.5 gives
  // level 0.5 and, at a maximum alpha of 85, an alpha of about 0.17. A capacity of 0 gives level 0
  // instead of a division by zero.
  const float level = half > 0.0f ? std::clamp((heat - half) / half, 0.0f, 1.0f) : 0.0f;
  const float alpha = level * (overheatingGradientMaxAlpha / 255.0f);
  // Waits for the running tween, since a new one every physics step would never get to finish. The
  // pop-up is wanted above three quarters of the capacity.
  if (!warningTween.IsActive()) ShowWarning(level > 0.5f);
  for (engine::Image* overlay : overheatingGradient) {
    if (!overlay) continue;
    engine::Color c = overlay->color();
    c.a = alpha;
    overlay->SetColor(c);
  }
  JetpackUI::instance.With([this](JetpackUI& gauge) {
    gauge.SetOverheatingInfo(overheat, overheatingTimer, hasOverheated);
  });
}

void Jetpack::ShowWarning(bool show) {
  if (!warningPopUp) return;
  // The tween may outlive this component, so its callback holds a weak reference and does nothing
  // once the jetpack is gone.
  engine::Weak<Jetpack> self(this);
  warningTween = engine::Tweens::Scale(*warningPopUp, show ? 1.0f : 0.0f, kWarningTweenSeconds)
                     .SetEase(show ? engine::Ease::InSine : engine::Ease::OutSine)
                     .OnComplete([self] {
                       if (Jetpack* j = self.get()) j->warningTween = engine::TweenHandle();
                     });
  // Asked for again after each finished tween while the heat stays high; the cooldown in
  // SFXController::Alarm spaces out the sound.
  if (show) SFXController::instance.With([](SFXController& sfx) { sfx.Alarm(); });
}

void Jetpack::WriteReport(engine::Report& report) const {
  if (!isPlayer) return;
  report.Set("game", "jetpackHighestHeat", static_cast<double>(highestHeat_));
  report.Set("game", "jetpackCapacity", static_cast<double>(overheatingTimer));
  // Left out when no step was sampled, which also avoids dividing by zero.
  if (tiltSteps_ > 0) report.Set("game", "spineMeanTilt", tiltSum_ / tiltSteps_);
  report.Set("game", "jetpackOverheated", everOverheated_);
  report.Set("game", "jetpackOverheats", static_cast<long long>(overheats_));
}

}  // namespace game
