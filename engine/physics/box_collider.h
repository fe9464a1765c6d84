#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A box of `size` (full edge lengths, local axes).
class BoxCollider : public Collider {
 public:
  static void Describe(TypeBuilder<BoxCollider>& t);
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& size);
  void FillGeometry(internal::ColliderGeometry& geometry) const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
