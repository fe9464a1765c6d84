/*
 * Describes a sphere to the collider base class and reports each radius change through
 * ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/physics/internal/geometry.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &SphereCollider::radius_).Positive();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

// The radius goes in as set; node scale is not applied here.
void SphereCollider::FillGeometry(internal::ColliderGeometry& g) const {
  g.kind = internal::ColliderGeometry::Kind::Sphere;
  g.radius = radius_;
}

}  // namespace engine
