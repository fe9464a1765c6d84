/*
 * Exposes the box's size to data, with a minimum of 0, and to code, where a change notifies the
 * physics world through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/internal/geometry.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  DescribeCollider(t);
  t.Field("size", &BoxCollider::size_).AtLeast(0);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::FillGeometry(internal::ColliderGeometry& g) const {
  g.kind = internal::ColliderGeometry::Kind::Box;
  g.size = size_;
}

}  // namespace engine
