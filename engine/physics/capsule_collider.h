#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A capsule: a cylinder with half-sphere caps. `height` is the whole length along `direction`
/// (0 = x, 1 = y, 2 = z), caps included; a height under twice the radius makes a sphere.
class CapsuleCollider : public Collider {
 public:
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
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
