#pragma once

namespace engine {

/// Smooth one-dimensional gradient noise in [-1, 1]: 0 at whole numbers, one bump of random
/// height and sign between them, the same for the same x in every run.
float PerlinNoise(float x);

}  // namespace engine
