#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

namespace internal {
class WorldImpl;
}

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (torque: newton-metres), spread over the next physics step; uses mass
  Acceleration,    // units/s² over the next step, whatever the mass
  Impulse,         // an instant change of momentum (N·s); uses mass
  VelocityChange,  // an instant change of velocity, whatever the mass
};

/// Degrees of freedom a body may not use, along or about the world axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

/// A physics body on its object: the object's node moves with it. The colliders on the object and
/// on its children (down to the next body) make its shape; its centre of mass lies at their
/// centre. A dynamic body is moved by the simulation and writes its pose to the node after each
/// physics step; a kinematic one follows its node (or MovePosition) and pushes dynamic ones. A
/// node moved by code takes its body along (a teleport: moving a kinematic body's node carries
/// nothing with it, MovePosition does). Fast bodies never slip through triggers unreported (a
/// kinematic body's node that code moves over 4 units at once, after leaving it still for a few
/// frames, was put there, and tells only the triggers where it lands; one moved on every frame is
/// swept however far it goes); bodies that no joint holds are also kept from passing through thin
/// solid colliders. A value from code that is not a finite number (a NaN or infinite force,
/// velocity, position, rotation, mass or drag) is refused with a warning: the body is left as
/// it was.
class Rigidbody : public Component {
 public:
  static void Describe(TypeBuilder<Rigidbody>& t);

  /// Kilograms (> 0). A body tied by joints to others is simulated at no more than 1000 times
  /// the lightest of them (with a warning), else the solver loses them; mass() stays as set.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear damping per second: each step velocity is divided by (1 + drag × step time).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  /// The same for the angular velocity.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  /// Switching keeps the pose; the body starts again from rest either way.
  void SetIsKinematic(bool isKinematic);
  RigidbodyConstraints constraints() const;
  /// Freezes act from the next physics step; clearing one frees the axis again.
  void SetConstraints(RigidbodyConstraints constraints);

  /// Units per second (world).
  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second about the world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);
  /// World centre of mass.
  Vec3 worldCenterOfMass() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`: force × (1 − d / radius) for a centre of mass at distance
  /// d < radius, nothing beyond (so nothing at all with a radius of 0). The direction runs from
  /// `position` lowered by `upwardsModifier` to the centre of mass.
  void AddExplosionForce(float force, const Vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  /// Moves the body to a world position during the next physics step (a kinematic body carries
  /// what it touches along; a dynamic one is placed there).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  /// True while the simulation rests the body (it wakes when touched, pushed or moved).
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class internal::WorldImpl;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezePositionX_ = false;
  bool freezePositionY_ = false;
  bool freezePositionZ_ = false;
  bool freezeRotationX_ = false;
  bool freezeRotationY_ = false;
  bool freezeRotationZ_ = false;
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  uint64_t handle_ = 0;
};

}  // namespace engine
