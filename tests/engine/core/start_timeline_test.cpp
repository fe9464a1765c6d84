#include "engine/core/start_timeline.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::test {
namespace {

// The start-up ends once, at the first frame, with its phases in the order they ended; what is
// marked later (a reload, a second frame) is not part of it.
TEST(StartTimeline, HoldsThePhasesInOrderUpToTheFirstFrameOnly) {
  StartTimeline::Begin();
  StartTimeline::Mark("types registered");
  StartTimeline::Mark("scene loaded");
  EXPECT_TRUE(StartTimeline::Finish());
  StartTimeline::Mark("a later reload");
  EXPECT_FALSE(StartTimeline::Finish());
  const std::string line = StartTimeline::Line();
  EXPECT_EQ(line.rfind("startup: types registered ", 0), 0u) << line;
  const size_t scene = line.find("scene loaded "), frame = line.find("first frame ");
  ASSERT_NE(scene, std::string::npos) << line;
  ASSERT_NE(frame, std::string::npos) << line;
  EXPECT_LT(scene, frame);
  EXPECT_EQ(line.find("reload"), std::string::npos) << line;
  EXPECT_NE(line.find("ms from main)"), std::string::npos) << line;
}

}  // namespace
}  // namespace engine::test
