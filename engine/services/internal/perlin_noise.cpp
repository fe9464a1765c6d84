#include "engine/services/internal/perlin_noise.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {
// A gradient in [-1, 1] for each lattice point, from an integer hash.
float Gradient(int64_t i) {
  uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

float PerlinNoise(float x) {
  const float cell = std::floor(x);
  const int64_t i = static_cast<int64_t>(cell);
  const float f = x - cell;
  const float a = Gradient(i) * f;
  const float b = Gradient(i + 1) * (f - 1.0f);
  // Each half contributes at most 0.5, so doubling fills [-1, 1].
  return 2.0f * (a + (b - a) * Fade(f));
}

}  // namespace engine
