// The overheat program in a window (under xvfb-run): screenshots of the last frame.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/data/assets.h"
#include "engine/render/image_file.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

int Overheat(const std::string& args, std::string& output) {
  const std::string cmd = std::string(OVERHEAT_BINARY_DIR) + "/overheat " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      GTEST_SKIP() << "no display to open the game's window in; run under xvfb-run -a";
    dir = MakeTempDir("window");
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(WindowedProgram, WritesTheLastFrameAsAPicture) {
  std::string output;
  const std::string shot = dir + "/shot.png";
  ASSERT_EQ(Overheat("--quiet --scene " + SourcePath("assets/samples/render_showcase.json") +
                         " --max-frames 10 --frame-dt 0.0166666 --data-dir " + dir +
                         " --screenshot " + shot,
                     output),
            0)
      << output;
  Assets::SetRoot(dir);
  ImagePixels image;
  std::string error;
  ASSERT_TRUE(LoadImageAsset("shot.png", image, error)) << error;
  EXPECT_EQ(image.width, 540);
  EXPECT_EQ(image.height, 960);
  // The top row is the sky's top key, [0.16, 0.32, 0.72].
  const uint8_t* top = &image.rgba[static_cast<size_t>(270 * 4)];
  EXPECT_NEAR(top[0], 41, 3);
  EXPECT_NEAR(top[1], 82, 3);
  EXPECT_NEAR(top[2], 184, 3);
}

TEST_F(WindowedProgram, AScreenshotThatCannotBeWrittenEndsTheRunWithStatusOne) {
  std::string output;
  const int status = Overheat(
      "--quiet --scene " + SourcePath("assets/samples/render_showcase.json") +
          " --max-frames 3 --data-dir " + dir + " --screenshot " + dir + "/no/such/folder/shot.png",
      output);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("cannot write the screenshot"), std::string::npos) << output;
}

TEST_F(WindowedProgram, NoFramesMeansNoScreenshot) {
  std::string output;
  EXPECT_EQ(Overheat("--scene " + SourcePath("assets/samples/render_showcase.json") +
                         " --max-frames 0 --data-dir " + dir + " --screenshot " + dir + "/shot.png",
                     output),
            1);
  EXPECT_NE(output.find("--max-frames 0 draws none"), std::string::npos) << output;
}

}  // namespace
}  // namespace engine::test
