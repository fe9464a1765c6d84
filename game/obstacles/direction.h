#pragma once
#include "engine/core/core.h"

namespace game {

/// The unit vector from `from` to `to`; zero where the two meet.
engine::Vec3 Direction(const engine::Vec3& from, const engine::Vec3& to);

}  // namespace game
