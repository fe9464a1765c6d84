#include "engine/core/random.h"
#include "engine/core/random_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace engine::test {
namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
  std::vector<float> a, b;
  Random::Seed(42);
  for (int i = 0; i < 50; ++i)
    a.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
  Random::Seed(42);
  for (int i = 0; i < 50; ++i)
    b.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
  EXPECT_EQ(a, b);
}

TEST(Random, IntegersExcludeTheUpperEndAndFloatsStayInTheClosedRange) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    seen.insert(v);
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its lower end";
  EXPECT_EQ(Random::Range(0, 1), 0);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

// A seed must give one run in every build (the desktop's, the browser's), whose standard libraries
// draw their own distributions differently: the draws follow the engine's fully specified bits
// the same way everywhere. Small ranges and the float lattice take the bits modulo their size.
TEST(Random, DrawsFollowTheEnginesBitsTheSameWayInEveryBuild) {
  std::mt19937_64 bits(5);
  Random::Seed(5);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Random::Range(-3, 7), -3 + static_cast<int>(bits() % 10)) << "draw " << i;
    constexpr uint64_t kSteps = 1u << 24;
    const float t = static_cast<float>(bits() % (kSteps + 1)) / static_cast<float>(kSteps);
    EXPECT_EQ(Random::Range(0.0f, 2.0f), 2.0f * t) << "draw " << i;
  }
  Random::Seed(5);
  EXPECT_EQ(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
            static_cast<int>(static_cast<int64_t>(std::numeric_limits<int>::min()) +
                             static_cast<int64_t>(std::mt19937_64(5)() % 0xffffffffull)))
      << "the widest range does not overflow";
}

// A helper with a sequence of its own (the built-in player) draws the same numbers as the shared
// one from the same seed, and its draws leave the game's sequence where it was.
TEST(Random, ASequenceOfItsOwnLeavesTheSharedOneAlone) {
  Random::Seed(9);
  const float first = Random::Value();
  const float second = Random::Value();
  Random::Seed(9);
  RandomSequence own(9);
  EXPECT_EQ(own.Value(), first);
  for (int i = 0; i < 100; ++i) own.Range(0, 10);
  EXPECT_EQ(Random::Value(), first);
  EXPECT_EQ(Random::Value(), second);
}

}  // namespace
}  // namespace engine::test
