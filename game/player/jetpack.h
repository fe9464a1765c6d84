#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "engine/services/services.h"

namespace engine {
class Image;
class Node;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

/// The jetpack on a character (the player or a bot): pushes the ragdoll's mid-spine while it
/// fires, heats while firing and cools while idle, and locks when the heat reaches its capacity
/// until it has cooled down to 0. The player's jetpack also shows its heat: the gauge, the
/// screen-edge overlays, the warning pop-up, the sounds and the warning haptic.
class Jetpack : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Jetpack>& t);

  /// Reads the thrust's height limit from the finish line, frees every bone and pushes the head
  /// forward.
  void Start() override;

  /// Fires for one physics step (or stops, while overheated or switched off).
  void Activate();
  /// Does not fire for one physics step: the jetpack cools.
  void Stop();
  /// The tilt of the mid-spine from upright, in degrees.
  float SpineTilt() const;
  /// Allows (true) or forbids (false) firing.
  void Enable(bool tof);
  /// True while the jetpack may fire.
  bool CanMove() const { return canMove; }
  /// Stops every bone (velocity 0; the spin is kept).
  void ClearRagdollVelocity();
  /// Every bone, in order: kinematic = tof, gravity = !tof (true freezes the ragdoll in place).
  void TurnKinematic(bool tof);
  /// Scales the forward (z) part of the thrust's direction by `share` from now on (1: as the
  /// data gives it); a bot's pace.
  void SetForwardShare(float share);
  /// Gives every bone an impulse of `force`.
  void ApplyForce(const engine::Vec3& force);

  /// Current heat in seconds of firing, within 0 .. the capacity.
  float Heat() const { return overheat; }
  /// Heat capacity in seconds of firing.
  float Capacity() const { return overheatingTimer; }
  /// Raises the heat capacity by `seconds` of firing (an upgrade); the capacity stays at least 0.
  void AddCapacity(float seconds);
  /// Raises the thrust's forward push (full and reduced thrust alike) by `share` of the data's
  /// (an upgrade: 0.03 is 3 % more); the push stays at least 0.
  void AddForwardThrust(float share);
  /// The forward push as a share of the data's: 1 until raised.
  float ForwardThrustScale() const { return forwardThrustScale_; }
  /// True from the step the heat reached its capacity until it is back to 0.
  bool HasOverheated() const { return hasOverheated; }
  /// The thrust chosen in the last firing step.
  float ForceInUse() const { return jetpackForceInUse; }
  /// The height above which the thrust is reduced (known from start).
  float MaxY() const { return maxY; }

  /// Adds the jetpack's heat (highest so far, its capacity, whether and how often it overheated)
  /// and the spine's mean tilt in flight to the run report.
  void WriteReport(engine::Report& report) const override;

 private:
  void ThrusterParticle(bool active);
  void SetupOverheatingUI();
  void ShowWarning(bool show);
  /// Turns the mid-spine towards upright with `uprightTorque` (a spring on its tilt, damped by
  /// its spin), once per physics step, firing or not; nothing with 0.
  void KeepUpright();

  bool canMove = true;
  std::vector<engine::Rigidbody*> bones;
  engine::Rigidbody* head = nullptr;
  engine::Rigidbody* midSpine = nullptr;
  engine::Vec3 jetpackForceVector{0.0f};
  float jetpackForce = 0.0f;
  float reducedJetpackForce = 0.0f;
  float jetpackForceInUse = 0.0f;
  float startPushForce = 0.0f;
  float maxJetpackPosY = 0.0f;
  float maxY = 0.0f;
  float overheatingTimer = 0.0f;
  float overheatingCooldownSpeed = 0.0f;
  float overheat = 0.0f;
  bool hasOverheated = false;
  engine::ParticleSystem* thrustR = nullptr;
  engine::ParticleSystem* thrustL = nullptr;
  bool isPlayer = false;
  std::vector<engine::Image*> overheatingGradient;
  float overheatingGradientMaxAlpha = 85.0f;
  engine::Node* warningPopUp = nullptr;
  engine::TweenHandle warningTween;
  float uprightTorque = 0.0f;

  float forwardThrustScale_ = 1.0f;
  float baseForward_ = 0.0f;
  bool baseForwardKnown_ = false;
  double tiltSum_ = 0.0;  // the spine's tilt summed over the steps it flew free, for the report
  long long tiltSteps_ = 0;
  float highestHeat_ = 0.0f;
  bool everOverheated_ = false;
  int overheats_ = 0;
};

}  // namespace game
