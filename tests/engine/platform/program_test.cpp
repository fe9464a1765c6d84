// The overheat program's shell as a user meets it: recorded runs replay the same, a missing
// display is one clear line, a screenshot needs a window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Runs the overheat program with chosen flags and judges it by its exit status, its printed output
// and the files it leaves behind. Each test gets its own temporary directory before it starts and
// loses it afterwards, so no recording, report or log passes from one test to another. Tests that
// compare or replay input go through Run, which fixes the scene, seed and frame time; the others
// build their own command line because they need another scene or must leave out a flag.
class Program : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("platform"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A headless run of the input-driven render sample, on a fixed seed and frame time.
  ProgramRun Run(const std::string& name, const std::string& input) {
    // The name keeps the data folder, report and log of two runs in one test apart: "recorded"
    // gives recorded.json and recorded.log. The caller's input flags go last, unquoted, so one
    // string can hold a flag and its value.
    return RunOverheat(
        "--headless --quiet --seed 11 --frame-dt 0.0166666 --max-frames 150 --scene " +
        SourcePath("assets/samples/render_replay.json") + " --data-dir " + dir + "/" + name +
        " --report " + dir + "/" + name + ".json --log " + dir + "/" + name + ".log " + input);
  }

  std::string dir;
};

TEST_F(Program, ARecordedRunReplaysToTheSameReportAndLog) {
  const ProgramRun recorded = Run("recorded", "--record " + dir + "/input.txt");
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  const ProgramRun replayed = Run("replayed", "--replay " + dir + "/input.txt");
  ASSERT_EQ(replayed.status, 0) << replayed.output;

  const std::string recording = ReadTextFile(dir + "/input.txt");
  // Frames 20 and 72 both fall within the run's 150 frames, so the recording must hold a press
  // from early on and a later release.
  EXPECT_NE(recording.find("20 pointer-down 0 270 780"), std::string::npos) << recording;
  EXPECT_NE(recording.find("72 touch-up 0 260 790"), std::string::npos) << recording;

  const std::string first = ReadTextFile(dir + "/recorded.json");
  // The taps reached the button, the clip played and its events ran.
  EXPECT_NE(first.find("\"clicks\": 2"), std::string::npos) << first;
  EXPECT_NE(first.find("\"sounds_played\": 2"), std::string::npos) << first;
  // The whole text is compared, so nothing that differs between the runs, such as their names or
  // the time of day, may enter the report.
  EXPECT_EQ(first, ReadTextFile(dir + "/replayed.json"));

  const std::string log = ReadTextFile(dir + "/recorded.log");
  // Two empty logs would compare equal, so the first must be shown to have content.
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(log, ReadTextFile(dir + "/replayed.log"));
}

TEST_F(Program, AReplayReplacesTheScriptedHands) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it.
  std::ofstream(dir + "/nothing.txt") << "# overheat input recording: frame, then the event\n";
  const ProgramRun run = Run("empty", "--replay " + dir + "/nothing.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string report = ReadTextFile(dir + "/empty.json");
  // The same scene gives two clicks when it is not replaying, so zero shows that its own input
  // stayed out.
  EXPECT_NE(report.find("\"clicks\": 0"), std::string::npos) << report;
  EXPECT_NE(report.find("\"events\": 0"), std::string::npos) << report;
}

TEST_F(Program, ARecordingThatCannotBeWrittenOrReadStopsTheRunWithOneLine) {
  std::ofstream(dir + "/bad.txt") << "5 pointer-down 0 10 10\n7 wave hands\n";
  const struct {
    std::string input;
    std::string says;
  } cases[] = {
      {"--record " + dir + "/no/such/folder/input.txt",
       "cannot write the recording " + dir + "/no/such/folder/input.txt"},
      {"--replay " + dir + "/missing.txt",
       dir + "/missing.txt: the recording cannot be opened (No such file or directory)"},
      {"--replay " + dir + "/bad.txt",
       dir + "/bad.txt: line 2: not a recorded event: \"7 wave hands\""},
      // Neither a pipe that nobody writes nor a device may hold the start.
      {"--replay " + dir + "/pipe", dir + "/pipe: the recording is a pipe, not a file"},
      {"--replay /dev/zero", "/dev/zero: the recording is a device, not a file"},
      {"--replay " + dir, dir + ": the recording is a folder, not a file"},
  };
  // The pipe has to exist before the loop reaches its case. Mode 0600 lets its owner open it, so
  // the refusal comes from the kind of file and not from permissions.
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  for (const auto& c : cases) {
    const ProgramRun run = Run("bad", c.input);
    EXPECT_EQ(run.status, 1) << c.input << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.input << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

TEST_F(Program, WithoutADisplayTheProgramSaysHowToGetOneAndExitsOne) {
  // Run would pass --headless, so the command is built here, and env -u drops the display
  // variables so that the result is the same on a desktop.
  const ProgramRun run =
      RunOverheat("--scene " + SourcePath("assets/samples/render_showcase.json") +
                      " --max-frames 5 --data-dir " + dir,
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("no display can be opened"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("xvfb-run -a build/overheat"), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST_F(Program, AScreenshotNeedsAWindow) {
  const ProgramRun run =
      RunOverheat("--headless --scene " + SourcePath("assets/samples/render_showcase.json") +
                  " --max-frames 5 --data-dir " + dir + " --screenshot " + dir + "/shot.png");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("--screenshot needs a window"), std::string::npos) << run.output;
  // The directory is new for this test, so a picture here could only come from the refused run.
  EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png"));
}

TEST_F(Program, TheShowcaseRunsHeadless) {
  const ProgramRun run = RunOverheat(
      "--headless --quiet --scene " + SourcePath("assets/samples/render_showcase.json") +
      " --max-frames 60 --data-dir " + dir + " --report " + dir + "/r.json");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string report = ReadTextFile(dir + "/r.json");
  EXPECT_NE(report.find("\"backend\": \"headless\""), std::string::npos) << report;
  // Here npos is the wanted result: the text must be absent. The comma ends the number, so only a
  // plain zero matches.
  EXPECT_EQ(report.find("\"particles\": 0,"), std::string::npos) << report;  // the fountain runs
}

}  // namespace
}  // namespace engine::test
