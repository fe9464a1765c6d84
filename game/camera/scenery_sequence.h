#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/core.h"

namespace game {

/// The random draws of one piece of scenery. Seeded by the level, it draws from a sequence of
/// its own, seeded by the level being played and the object's path in the scene: every play of a
/// level (a retry too) gets the same scenery, and each level its own. Otherwise it draws from the
/// game's shared sequence.
class ScenerySequence {
 public:
  ScenerySequence(const engine::GameObject& object, bool seedByLevel);

  /// A random integer in [a, b) (b excluded); a when b <= a.
  int Range(int a, int b);
  /// A random float in [a, b] (both ends included).
  float Range(float a, float b);

  /// The seed of `object`'s scenery on level `level` (zero-based).
  static uint64_t Seed(const engine::GameObject& object, int level);

 private:
  std::optional<engine::RandomSequence> own_;
};

}  // namespace game
