#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine::test {
namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
  std::vector<float> a, b;
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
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

}  // namespace
}  // namespace engine::test
