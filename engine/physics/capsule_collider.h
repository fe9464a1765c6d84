#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A capsule: a cylinder with half-sphere caps. `height` is the whole length along `direction`
/// (0 = x, 1 = y, 2 = z), caps included; a height under twice the radius makes a sphere. A
/// radius below kMinRadius (from data or code) is raised to it with a warning: a needle of a
/// capsule spins so fast that the joints of its body tear.
class CapsuleCollider : public Collider {
 public:
  static constexpr float kMinRadius = 0.02f;
  static void Describe(TypeBuilder<CapsuleCollider>& t);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  /// 0 = x, 1 = y, 2 = z; other values are refused with a message.
  void SetDirection(int direction);
  void Awake() override;
  void FillGeometry(internal::ColliderGeometry& geometry) const override;

 private:
  /// `radius`, or kMinRadius (with a warning) when it is smaller.
  float UsableRadius(float radius) const;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
