#include "engine/core/start_timeline.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"

namespace engine::test {
namespace {

int StartupLines() {
  int lines = 0;
  for (const std::string& line : Debug::Captured()) lines += line.rfind("startup:", 0) == 0;
  return lines;
}

// The start-up is logged once, at the first frame's end, with its phases in the order they
// ended; what is marked later (a reload, a second frame) is not part of it.
TEST(StartTimeline, LogsThePhasesInOrderOnceAtTheFirstFrame) {
  Debug::ClearCaptured();
  StartTimeline::Begin();
  StartTimeline::Mark("types registered");
  StartTimeline::Mark("scene loaded");
  EXPECT_EQ(StartupLines(), 0);
  StartTimeline::Finish();
  StartTimeline::Mark("a later reload");
  StartTimeline::Finish();
  ASSERT_EQ(StartupLines(), 1);
  const std::string line = StartTimeline::Line();
  const size_t types = line.find("types registered "), scene = line.find("scene loaded "),
               frame = line.find("first frame ");
  ASSERT_NE(types, std::string::npos) << line;
  ASSERT_NE(scene, std::string::npos) << line;
  ASSERT_NE(frame, std::string::npos) << line;
  EXPECT_LT(types, scene);
  EXPECT_LT(scene, frame);
  EXPECT_EQ(line.find("reload"), std::string::npos) << line;
  EXPECT_NE(line.find("ms from main)"), std::string::npos) << line;
  Debug::ClearCaptured();
}

}  // namespace
}  // namespace engine::test
