#include "engine/core/random.h"

#include <chrono>
#include <random>

#include "engine/core/run_state.h"

namespace engine {
namespace {
struct Sequence {
  std::mt19937_64 bits{
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};
std::mt19937_64& Engine() { return RunState<Sequence>().bits; }
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(Engine());
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  // Drawing on the closed interval: a 24-bit lattice over [0, 1] reaches both ends.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  const float t = static_cast<float>(d(Engine())) / static_cast<float>(kSteps);
  return a + (b - a) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
