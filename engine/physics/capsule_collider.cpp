/*
 * Keeps a capsule's dimensions usable before the physics world reads them through FillGeometry.
 * Values set from data are corrected in Awake, while the setters check radius and direction on
 * entry and then report the change through ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <cstdio>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/internal/geometry.h"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &CapsuleCollider::radius_)
      .Positive()
      .Field("height", &CapsuleCollider::height_)
      .AtLeast(0)
      .Field("direction", &CapsuleCollider::direction_);
}

float CapsuleCollider::UsableRadius(float radius) const {
  // NaN fails this comparison too, so it ends up as kMinRadius; 0.01 becomes 0.02, while exactly
  // 0.02 passes without a warning.
  if (radius >= kMinRadius) return radius;
  char line[160];
  std::snprintf(line, sizeof line, ": radius %g is below %g; using %g", static_cast<double>(radius),
                static_cast<double>(kMinRadius), static_cast<double>(kMinRadius));
  Debug::Warn("physics",
              "CapsuleCollider on " + (gameObject() ? gameObject()->name() : "?") + line);
  return kMinRadius;
}

void CapsuleCollider::Awake() {
  radius_ = UsableRadius(radius_);
  // Unlike SetDirection, which keeps the previous axis, this has no earlier good value to return
  // to, so 3 becomes 1 (y).
  if (direction_ < 0 || direction_ > 2) {
    Debug::Warn("physics", "CapsuleCollider on " + gameObject()->name() + ": direction " +
                               std::to_string(direction_) +
                               " is not 0 (x), 1 (y) or 2 (z); using y");
    direction_ = 1;
  }
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = UsableRadius(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    Debug::Warn("physics", "CapsuleCollider direction " + std::to_string(direction) +
                               " is not 0 (x), 1 (y) or 2 (z)");
    // Leaves the old axis in place and skips ShapeChanged, as nothing changed.
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::FillGeometry(internal::ColliderGeometry& g) const {
  g.kind = internal::ColliderGeometry::Kind::Capsule;
  g.radius = radius_;
  g.height = height_;
  g.axis = direction_;
}

}  // namespace engine
