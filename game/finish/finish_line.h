#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Animator;
class GameObject;
class Node;
class Rigidbody;
}  // namespace engine

namespace game {

class AimArrow;
class Jetpack;

/// The finish line's trigger volume. The player's first entry ends the race and runs the ending
/// on real time: the place is shown, the hip is pulled to `centerAt`, the ragdoll drops through
/// the door and freezes, the cannon platform rises and the aim starts. Every bot that enters is
/// stopped, and one that arrives before the player pushes the player's place down by one.
class FinishLine : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<FinishLine>& t);

  /// Finds the aim arrow, the player and its jetpack, the hip and the cannon platform.
  void Awake() override;
  /// The finish rule.
  void OnTriggerEnter(engine::Collider& other) override;
  /// The run report: whether the player finished, the place, and how far the hip travelled
  /// along the course (z) since the scene started.
  void WriteReport(engine::Report& report) const override;

  /// An ending step for scene data: the hip rides the robot hand into the cannon, then the aim
  /// starts.
  void PutInCannon();
  /// Stops every bone of the player's ragdoll.
  void ClearAllVelocity();
  /// Freezes (true) or releases (false) every bone of the player's ragdoll.
  void SetKinematicBones(bool tof);
  /// The place counted for the player: 1 plus the bots that finished first.
  int PlayersPlace() const { return playersPlace; }
  /// The place shown when the player entered (bots arriving later do not change it); 0 before.
  int PlaceAtFinish() const { return placeShown_; }
  /// True once the player entered.
  bool IsTriggered() const { return triggered; }

 private:
  engine::Node* FindParent(engine::Node* obj) const;
  engine::Coroutine CenterRagdoll();
  engine::Coroutine FallIn();
  engine::Coroutine RiseCannonPlatform();
  engine::Coroutine PutInCannonSequence();

  int playerLayer = 0;
  int botLayer = 16;
  bool triggered = false;
  engine::Node* centerAt = nullptr;
  engine::Node* robotHand = nullptr;
  std::string robotHandTag = "RobotHand";
  engine::Animator* finishDoorAnimator = nullptr;
  float centerRagdollTime = 0.0f;
  float putInCannonAnimationLength = 0.0f;
  float putInCannonAnimationSpeed = 1.0f;
  float putInCannonAnimationWaitTime = 0.0f;
  float fallInWaitTime = 0.0f;
  float riseCannonPlatformWaitTime = 0.0f;
  float riseCannonPlatformLength = 0.0f;
  engine::Node* endingHolder = nullptr;
  engine::Animator* cannonPlatformAnimator = nullptr;
  std::string cannonPlatformKey = "Ending";
  AimArrow* aimArrow = nullptr;
  std::string aimArrowTag = "AimArrow";
  engine::GameObject* hipGO = nullptr;
  std::string hipTag = "Hip";
  engine::Rigidbody* hipRB = nullptr;
  engine::GameObject* playerGO = nullptr;
  std::string playerTag = "Player";
  Jetpack* jetpackScript = nullptr;
  int playersPlace = 1;
  float hipStartZ_ = 0.0f;
  int placeShown_ = 0;  // the place given at the player's entry; 0 before it
};

}  // namespace game
