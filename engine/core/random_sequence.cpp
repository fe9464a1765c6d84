#include "engine/core/random_sequence.h"

#include <chrono>
#include <limits>

namespace engine {

RandomSequence::RandomSequence()
    : bits_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

// A number in [0, span), span > 0. The library's own distributions may each draw differently;
// draws past the last whole multiple of span are drawn again, which keeps every number equally
// likely.
uint64_t RandomSequence::Below(uint64_t span) {
  constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
  const uint64_t limit = kMost - kMost % span;
  for (;;) {
    const uint64_t bits = bits_();
    if (bits < limit) return bits % span;
  }
}

int RandomSequence::Range(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(span)));
}

float RandomSequence::Range(float a, float b) {
  if (b <= a) return a;
  // Drawing on the closed interval: a 24-bit lattice over [0, 1] reaches both ends.
  constexpr uint32_t kSteps = 1u << 24;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  return a + (b - a) * t;
}

Vec3 RandomSequence::InsideUnitSphere() {
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
