#include "engine/core/debug.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::test {
namespace {

// A session that logs for hours keeps the newest lines in memory, not all of them.
TEST(Debug, TheLinesKeptInMemoryAreBoundedAndTheNewestStay) {
  Debug::ClearCaptured();
  for (int i = 0; i < 25000; ++i) Debug::Log("line " + std::to_string(i));
  EXPECT_LE(Debug::Captured().size(), 10000u);
  EXPECT_GE(Debug::Captured().size(), 5000u);
  EXPECT_EQ(Debug::Captured().back(), "line 24999");
  EXPECT_EQ(Debug::CountCaptured("line 0"), 0);
  EXPECT_EQ(Debug::CountCaptured("line 24000"), 1);
  Debug::ClearCaptured();
}

}  // namespace
}  // namespace engine::test
