#include "game/obstacles/direction.h"

#include <glm/geometric.hpp>

namespace game {

engine::Vec3 Direction(const engine::Vec3& from, const engine::Vec3& to) {
  const engine::Vec3 d = to - from;
  const float length = glm::length(d);
  // Below this the direction is noise, not a way to push.
  return length > 1e-5f ? d / length : engine::Vec3(0.0f);
}

}  // namespace game
