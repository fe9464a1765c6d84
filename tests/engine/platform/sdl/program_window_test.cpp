// The overheat program in a window (under xvfb-run): screenshots of the last frame, and closing
// the window the way a window manager does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/data/assets.h"
#include "engine/render/image_file.h"
#include "engine/storage/settings_store.h"
#include "tests/engine/platform/sdl/window_closer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

extern char** environ;

namespace engine::test {
namespace {

// Waits up to `seconds` for `pid` to end; its exit status, or -1 (after killing it) when it
// did not end in time or did not exit normally.
int WaitForExit(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ended == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  const std::string shot = dir + "/shot.png";
  const ProgramRun run = RunOverheat(
      "--quiet --scene " + SourcePath("assets/samples/render_showcase.json") +
      " --max-frames 10 --frame-dt 0.0166666 --data-dir " + dir + " --screenshot " + shot);
  ASSERT_EQ(run.status, 0) << run.output;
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
  const ProgramRun run = RunOverheat(
      "--quiet --scene " + SourcePath("assets/samples/render_showcase.json") +
      " --max-frames 3 --data-dir " + dir + " --screenshot " + dir + "/no/such/folder/shot.png");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write the screenshot"), std::string::npos) << run.output;
}

TEST_F(WindowedProgram, NoFramesMeansNoScreenshot) {
  const ProgramRun run =
      RunOverheat("--scene " + SourcePath("assets/samples/render_showcase.json") +
                  " --max-frames 0 --data-dir " + dir + " --screenshot " + dir + "/shot.png");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("--max-frames 0 draws none"), std::string::npos) << run.output;
}

// The game, closed from its window's close button: the program ends with status 0 after every
// component's application-quit moment, which the game's upgrades manager shows by storing the
// time the game was closed ("LastLogIn", empty in a new save until the game closes).
TEST_F(WindowedProgram, ClosingTheWindowEndsTheGameThroughTheQuitMoment) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "closing a window from outside needs an X display";
  const std::string program = std::string(OVERHEAT_BINARY_DIR) + "/overheat";
  const std::string data = dir + "/data", log = dir + "/run.log";
  std::vector<std::string> words = {
      program,      "--quiet", "--scene", SourcePath("assets/scenes/main.json"),
      "--data-dir", data,      "--log",   log};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string output = dir + "/output.txt";
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);

  std::string error;
  const bool closed = CloseWindowOf(pid, 10.0, error);
  const int status = WaitForExit(pid, closed ? 20.0 : 0.0);
  ASSERT_TRUE(closed) << error << "; the game said: " << ReadTextFile(output);
  EXPECT_EQ(status, 0) << ReadTextFile(output);

  SettingsStore store;
  ASSERT_TRUE(store.Open(data));
  EXPECT_FALSE(store.GetString("LastLogIn").empty()) << ReadTextFile(log);
}

}  // namespace
}  // namespace engine::test
