#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
class Node;
class ParticleSystem;
}  // namespace engine

namespace game {

class Jetpack;

/// The cannon's aim: once started, the arrow swings up and down between `minY` and `maxY`
/// (its local y), the barrel keeps pointing at it, and the first tap fires the player's hip
/// along the barrel at `shootForce` units per second of game time for 5 s.
class AimArrow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AimArrow>& t);

  /// Finds the player, its jetpack and its hip.
  void Awake() override;
  /// The swing, the barrel's aim and the tap (taken also over the interface).
  void Update() override;

  /// Starts the swing; the next tap shoots.
  void StartAiming();
  /// Sets the turning heights and puts the arrow at the lower one (world y).
  void SetMinMax(float min, float max);
  /// True while the aim swings and a tap shoots.
  bool IsAiming() const { return doMove; }
  /// The barrel that points at the arrow, or null.
  engine::Node* Cannon() const { return cannon; }
  /// Units per second at which the shot carries the hip.
  float ShootForce() const { return shootForce; }
  /// Seconds the shot carries the hip.
  static constexpr float kFlightSeconds = 5.0f;
  /// How far in front of the barrel's pivot the hip is put when the shot starts.
  static constexpr float kMuzzleDistance = 2.0f;

 private:
  void RotateCannon();
  void Shoot();
  engine::Coroutine ShootRagdoll();

  float movementSpeed = 0.0f;
  float maxY = 0.0f;
  float minY = 0.0f;
  int dir = 1;
  bool doMove = false;
  engine::Node* cannon = nullptr;
  engine::ParticleSystem* cannonSmokeFX = nullptr;
  float cameraFollowSpeed = 0.0f;
  std::string playerTag = "Player";
  engine::GameObject* player = nullptr;
  Jetpack* jetpackScript = nullptr;
  std::string hipTag = "Hip";
  engine::GameObject* hip = nullptr;
  float shootForce = 0.0f;
};

}  // namespace game
