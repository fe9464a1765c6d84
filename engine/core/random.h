#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

/// The one shared random sequence of the game. Seeded from the clock at start, or with Seed.
class Random {
 public:
  static void Seed(uint64_t seed);
  /// A random integer in [a, b) (b excluded); a when b <= a.
  static int Range(int a, int b);
  /// A random float in [a, b] (both ends included).
  static float Range(float a, float b);
  /// A random float in [0, 1].
  static float Value();
  /// A random point inside the unit sphere.
  static Vec3 InsideUnitSphere();
};

}  // namespace engine
