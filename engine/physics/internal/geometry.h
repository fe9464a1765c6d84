#pragma once
// The shape of one collider in its node's local space, before the node's scale.
#include <vector>

#include "engine/core/math.h"

namespace engine::internal {

struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule, ConvexHull };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};                            // box: full edge lengths
  float radius = 0.5f;                        // sphere, capsule
  float height = 2.0f;                        // capsule: whole length, caps included
  int axis = 1;                               // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* points = nullptr;  // hull points
};

}  // namespace engine::internal
