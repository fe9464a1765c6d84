/*
 * Builds the point list whose convex hull a collider uses, either from explicit points or from a
 * named primitive generated as rings of points. Awake and both setters go through RefreshHull,
 * which rebuilds hull_. The setters call ShapeChanged only after that, because FillGeometry hands
 * out hull_ itself.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <numbers>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/internal/geometry.h"

namespace engine {
namespace {

constexpr int kRingSegments = 16;

// Points on rings around y: `rings` gives (height, radius) pairs.
std::vector<Vec3> Rings(const std::vector<std::pair<float, float>>& rings) {
  std::vector<Vec3> out;
  for (const auto& [y, r] : rings)
    for (int i = 0; i < kRingSegments; ++i) {
      // The last step stops short of the full turn, so no point is doubled; i = 4 gives a quarter
      // turn and the point (0, y, r).
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRingSegments;
      out.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
  return out;
}

// A half sphere of radius r centred at height y, towards `sign` (+1 up, -1 down).
void AddCap(std::vector<std::pair<float, float>>& rings, float y, float r, float sign) {
  // Steps 0 and 5 are left out: 0 would repeat the ring the caller already has at y, and 5 would
  // shrink to a radius of zero, 16 points in one place. Callers add the pole as a single point
  // instead. For r = 0.5, i = 1 is 18 degrees: about 0.155 from y, with radius 0.476.
  for (int i = 1; i <= 4; ++i) {
    const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / 5.0f;
    rings.emplace_back(y + sign * r * std::sin(a), r * std::cos(a));
  }
}

}  // namespace

std::vector<Vec3> MeshCollider::PrimitivePoints(const std::string& primitive) {
  if (primitive == "box") {
    std::vector<Vec3> out;
    // The three low bits of i pick the signs of x, y and z, so i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
      out.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    return out;
  }
  if (primitive == "sphere") {
    // The equator is listed once and shared by both caps: 9 rings of 16 points plus 2 poles make
    // 146 points.
    std::vector<std::pair<float, float>> rings{{0.0f, 0.5f}};
    AddCap(rings, 0.0f, 0.5f, 1.0f);
    AddCap(rings, 0.0f, 0.5f, -1.0f);
    std::vector<Vec3> out = Rings(rings);
    out.emplace_back(0.0f, 0.5f, 0.0f);
    out.emplace_back(0.0f, -0.5f, 0.0f);
    return out;
  }
  if (primitive == "capsule") {
    // Each cap is centred on its own end ring at y = 0.5 or -0.5, so the poles lie at 1 and -1.
    std::vector<std::pair<float, float>> rings{{0.5f, 0.5f}, {-0.5f, 0.5f}};
    AddCap(rings, 0.5f, 0.5f, 1.0f);
    AddCap(rings, -0.5f, 0.5f, -1.0f);
    std::vector<Vec3> out = Rings(rings);
    out.emplace_back(0.0f, 1.0f, 0.0f);
    out.emplace_back(0.0f, -1.0f, 0.0f);
    return out;
  }
  if (primitive == "cylinder") return Rings({{1.0f, 0.5f}, {-1.0f, 0.5f}});
  if (primitive == "plane")
    return {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}};
  if (primitive == "quad")
    return {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
  return {};
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  DescribeCollider(t);
  t.Field("convex", &MeshCollider::convex_)
      .Field("points", &MeshCollider::points_)
      .Field("primitive", &MeshCollider::primitive_);
}

void MeshCollider::Awake() {
  if (!convex_)
    Debug::Warn("physics", "MeshCollider on " + gameObject()->name() +
                               ": only convex meshes collide; using the convex hull");
  // Setting this also keeps a repeated Awake from warning again.
  convex_ = true;
  RefreshHull();
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  RefreshHull();
  ShapeChanged();
}

void MeshCollider::SetPrimitive(const std::string& primitive) {
  primitive_ = primitive;
  RefreshHull();
  ShapeChanged();
}

void MeshCollider::RefreshHull() {
  // Explicit points win: a primitive set while points_ is filled is stored but changes nothing
  // until SetPoints gets an empty list.
  hull_ = points_.empty() ? PrimitivePoints(primitive_) : points_;
  if (hull_.empty())
    Debug::Warn("physics", "MeshCollider on " + (gameObject() ? gameObject()->name() : "?") +
                               ": no points and no known primitive (\"" + primitive_ +
                               "\"; known: box, sphere, capsule, cylinder, plane, quad); it has "
                               "no shape");
}

void MeshCollider::FillGeometry(internal::ColliderGeometry& g) const {
  g.kind = internal::ColliderGeometry::Kind::ConvexHull;
  // This is a pointer to the member, not a copy, so it is valid only while this collider lives,
  // and the next RefreshHull changes what it points to.
  g.points = &hull_;
}

}  // namespace engine
