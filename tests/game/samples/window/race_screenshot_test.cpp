// Frames of the race sample drawn by the program in a window and read back from its PNG: the
// ragdoll in flight with its flames beside a bot before the hazards, with the heat gauge; the
// cannon's aim after the finish; and the wall section the shot ragdoll broke. Needs a display
// (xvfb-run -a gives one); skips, saying so, where none can be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/samples/window/frame.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

using Test = PixelTest;

const Test kGaugeOrange = [](const Rgb& c) {
  return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 70;
};
const Test kFlame = [](const Rgb& c) { return c.r > 220 && c.g > 200 && c.b < 190; };
// The bots' robot: a dark grey suit with lime trim.
const Test kBotSuit = [](const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 100 && c.b >= c.r; };
const Test kBotTrim = [](const Rgb& c) { return c.g > 170 && c.r > 90 && c.r < 200 && c.b < 100; };
const Test kBarrelRed = [](const Rgb& c) { return c.r > 170 && c.g < 90 && c.b < 90; };
const Test kYellow = [](const Rgb& c) { return c.r > 180 && c.g > 140 && c.b < 80; };
const Test kArrowGreen = [](const Rgb& c) { return c.g > 180 && c.r < 120 && c.b < 140; };

class RaceScreenshot : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("race-shot"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the sample in a window on the virtual clock, so that frame `frames` is the same moment
  // of the same race on every machine.
  void Shoot(int frames, Frame& frame) {
    ShootUntil("--max-frames " + std::to_string(frames), frame);
  }

  // The same, ending where `end` says (--max-frames N, --until-result).
  void ShootUntil(const std::string& end, Frame& frame) {
    const std::string png = dir + "/shot.png";
    const ProgramRun run =
        RunOverheat("--quiet --scene " + SourcePath("assets/samples/race.json") + " --data-dir " +
                    dir + " --seed 1 --frame-dt 0.0166666667 " + end + " --screenshot " + png);
    if (run.output.find("no display can be opened") != std::string::npos)
      GTEST_SKIP() << "no display for the window: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(frame.Load(png)) << png;
    ASSERT_EQ(frame.width(), 540);
    ASSERT_EQ(frame.height(), 960);
  }

  std::string dir;
};

TEST_F(RaceScreenshot, TheRagdollFliesWithItsFlamesBesideABotWithTheGaugeShown) {
  Frame frame;
  Shoot(75, frame);
  if (IsSkipped()) return;
  EXPECT_GT(frame.Count(15, 745, 145, 875, kGaugeOrange), 2000) << "the heat gauge, bottom left";
  EXPECT_GT(frame.Count(230, 640, 300, 800, kFlame), 150) << "the player's flames below it";
  EXPECT_GT(frame.Count(40, 630, 140, 760, kBotSuit), 400) << "a bot's dark robot on the left";
  EXPECT_GT(frame.Count(40, 630, 140, 760, kBotTrim), 40) << "with its lime trim";
  EXPECT_GT(frame.Count(255, 175, 370, 265, kYellow), 3000) << "the armor breaker ahead";
}

TEST_F(RaceScreenshot, TheCannonAimsAtTheArrowBeforeTheWall) {
  Frame frame;
  Shoot(625, frame);
  if (IsSkipped()) return;
  EXPECT_GT(frame.Count(200, 540, 340, 720, kBarrelRed), 4000) << "the cannon's barrel";
  EXPECT_GT(frame.Count(200, 300, 340, 540, kArrowGreen), 300) << "the aim arrow above it";
  EXPECT_EQ(frame.Count(15, 745, 145, 875, kGaugeOrange), 0) << "the race interface is hidden";
}

TEST_F(RaceScreenshot, TheShotRagdollBreaksTheRedSectionItHits) {
  Frame frame;
  Shoot(830, frame);
  if (IsSkipped()) return;
  // The picked wall's red section, split in two rows of fragments with the hip's hole between.
  for (int top : {390, 490}) {
    EXPECT_GT(frame.Count(60, top, 180, top + 50, kBarrelRed), 4000) << "left fragments at " << top;
    EXPECT_GT(frame.Count(360, top, 480, top + 50, kBarrelRed), 4000)
        << "right fragments at " << top;
    EXPECT_LT(frame.Count(262, top, 280, top + 50, kBarrelRed), 100) << "broken open at " << top;
  }
}

// A run that stops at its result has a last frame as much as one stopped at a frame count.
TEST_F(RaceScreenshot, ARunStoppedAtItsResultSavesItsLastFrame) {
  Frame frame;
  ShootUntil("--until-result", frame);
  if (IsSkipped()) return;
  EXPECT_EQ(frame.Count(15, 745, 145, 875, kGaugeOrange), 0) << "the race interface is hidden";
}

}  // namespace
}  // namespace engine::test
