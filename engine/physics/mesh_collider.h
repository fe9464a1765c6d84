#pragma once
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A convex mesh: the convex hull of `points` (node-local), or of a primitive mesh named by
/// `primitive` ("box", "sphere", "capsule", "cylinder", "plane", "quad"; unit sizes as the
/// renderer draws them) when no points are given. Only convex hulls collide; `convex` false is
/// reported once and treated as true.
class MeshCollider : public Collider {
 public:
  static void Describe(TypeBuilder<MeshCollider>& t);
  const std::vector<Vec3>& points() const { return points_; }
  void SetPoints(std::vector<Vec3> points);
  const std::string& primitive() const { return primitive_; }
  void SetPrimitive(const std::string& primitive);
  void Awake() override;
  void FillGeometry(internal::ColliderGeometry& geometry) const override;

  /// The hull points of a primitive mesh, or an empty list for an unknown name.
  static std::vector<Vec3> PrimitivePoints(const std::string& primitive);

 private:
  void RefreshHull();

  bool convex_ = true;
  std::vector<Vec3> points_;
  std::string primitive_;
  std::vector<Vec3> hull_;  // the points in use
};

}  // namespace engine
