// The loop's pace on a display without vertical sync, on a fake clock.
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_surface.h"

namespace engine {
namespace {

// Time moves only by the frames' own work and by the pacer's sleeps (which oversleep a little,
// as real ones do).
class FakeClock final : public PacerClock {
 public:
  double Now() override { return now; }
  void Sleep(double seconds) override {
    sleeps.push_back(seconds);
    now += seconds + oversleep;
  }
  double now = 100.0;
  double oversleep = 0.0;
  std::vector<double> sleeps;
};

// Runs `frames` frames that each take `work` seconds; returns the frames per second kept.
double RunFrames(FramePacer& pacer, FakeClock& clock, int frames, double work) {
  const double start = clock.now;
  for (int i = 0; i < frames; ++i) {
    clock.now += work;
    pacer.EndFrame(clock);
  }
  return frames / (clock.now - start);
}

TEST(FramePacer, AFastLoopIsHeldToItsPaceAndOversleepingIsMadeUp) {
  struct Case {
    const char* name;
    int fps;
    double work, oversleep;
  };
  const Case cases[] = {{"a flat-out loop at 60", 60, 0.0037, 0.0},
                        {"sleeps that run a millisecond long", 60, 0.0037, 0.001},
                        {"another pace", 30, 0.002, 0.0005}};
  for (const Case& c : cases) {
    FakeClock clock;
    clock.oversleep = c.oversleep;
    FramePacer pacer(c.fps);
    EXPECT_NEAR(RunFrames(pacer, clock, 600, c.work), c.fps, c.fps * 0.01) << c.name;
  }
}

TEST(FramePacer, ASlowLoopIsNeverMadeToWaitNorToRushAfterAStall) {
  FakeClock clock;
  FramePacer pacer(60);
  EXPECT_NEAR(RunFrames(pacer, clock, 100, 0.025), 40.0, 0.5) << "slower than the pace: no waits";
  EXPECT_TRUE(clock.sleeps.empty());
  clock.now += 2.0;  // a stall (a window dragged, a debugger)
  pacer.EndFrame(clock);
  clock.sleeps.clear();
  EXPECT_NEAR(RunFrames(pacer, clock, 60, 0.004), 60.0, 1.0) << "no burst of frames to catch up";
  EXPECT_EQ(clock.sleeps.size(), 60u);
}

TEST(FramePacer, ZeroRunsFlatOut) {
  FakeClock clock;
  FramePacer pacer(0);
  RunFrames(pacer, clock, 10, 0.001);
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FitToAspect, AWideWindowGetsTheWidestPortraitShapeCentredWithBarsBeside) {
  struct Case {
    int width, height;
    float maxAspect;
    ViewportRect want;
  };
  const Case cases[] = {
      {540, 960, 0.75f, {0, 0, 540, 960}},       // a phone: all of it
      {768, 1024, 0.75f, {0, 0, 768, 1024}},     // exactly the widest shape
      {1920, 1080, 0.75f, {555, 0, 810, 1080}},  // a desktop window
      {1001, 1000, 0.75f, {125, 0, 750, 1000}}, {1920, 1080, 0.0f, {0, 0, 1920, 1080}},  // no limit
      {100, 0, 0.75f, {0, 0, 100, 0}},  // a window with no height yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitToAspect(c.width, c.height, c.maxAspect), c.want) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace engine
