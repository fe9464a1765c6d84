#pragma once
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

/// A seeded sequence of random numbers, drawn the same way by every standard library, so that
/// one seed gives the same numbers in the desktop and the browser builds. The game shares one
/// (Random); a helper whose draws must not change the game's, such as the built-in player, keeps
/// its own.
class RandomSequence {
 public:
  /// Seeded from the clock.
  RandomSequence();
  explicit RandomSequence(uint64_t seed) : bits_(seed) {}

  void Seed(uint64_t seed) { bits_.seed(seed); }
  /// A random integer in [a, b) (b excluded); a when b <= a.
  int Range(int a, int b);
  /// A random float in [a, b] (both ends included).
  float Range(float a, float b);
  /// A random float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  /// A random point inside the unit sphere.
  Vec3 InsideUnitSphere();

 private:
  uint64_t Below(uint64_t span);

  std::mt19937_64 bits_;
};

}  // namespace engine
