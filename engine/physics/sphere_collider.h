#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A sphere of `radius`; a non-uniform node scale uses its largest axis.
class SphereCollider : public Collider {
 public:
  static void Describe(TypeBuilder<SphereCollider>& t);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void FillGeometry(internal::ColliderGeometry& geometry) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
