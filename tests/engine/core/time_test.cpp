/*
 * Runs a small world at a fixed frame step and checks which clocks follow the time scale. One
 * component starts a game-time wait, a real-time wait and a repeating call together, so a single
 * run compares them with the physics steps and a delayed destruction. The scale is set, and one
 * frame run, before any timer starts. The last tests check the length of a slowed wait and the cap
 * on a long frame.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"
#include "tests/support/case_name.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Counts what each kind of timing has done, so that one run shows them side by side.
class Timers : public Component {
 public:
  int gameWaitsDone = 0;
  int realWaitsDone = 0;
  int repeats = 0;
  // Both ends are times on the real clock; -1 means the sequence has not finished.
  double gameSequenceEnded = -1;
  double realSequenceEnded = -1;

  Coroutine GameSequence() {
    co_await WaitForSeconds(1.0);
    ++gameWaitsDone;
    gameSequenceEnded = Time::realtimeSinceStartup();
  }
  Coroutine RealSequence() {
    co_await WaitForSecondsRealtime(1.0);
    ++realWaitsDone;
    realSequenceEnded = Time::realtimeSinceStartup();
  }
  void StartAll() {
    StartCoroutine(GameSequence());
    StartCoroutine(RealSequence());
    InvokeRepeating([this] { ++repeats; }, 0.5f, 0.5f);
  }
};

struct ScaleCase {
  float scale;
  bool gameWaitEnds;         // within 1.5 s of real time
  int repeatsIn1500ms;       // repeating calls every 0.5 s of game time after 0.5 s
  int physicsStepsIn1500ms;  // 0.02 s steps of game time
  bool delayedDestroyDone;   // a 1 s delayed destruction
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
  const ScaleCase c = GetParam();
  TestWorld world(0.01);
  RegisterProbes();
  GameObject* o = GameObject::Create("timers");
  auto* timers = o->AddComponent<Timers>();
  auto* probe = o->AddComponent<Probe>();
  GameObject* doomed = GameObject::Create("doomed");
  Weak<GameObject> doomedRef(doomed);
  world.engine().SetTimeScale(c.scale);
  world.Frames(1);  // the first frame has no elapsed time
  timers->StartAll();
  Destroy(doomed, 1.0f);
  // Taken after the first frame, so that only the steps of the 1.5 s run are counted.
  const long stepsBefore = world.engine().physicsSteps();
  const int fixedBefore = probe->fixedUpdates;
  world.RunFor(1.5);

  EXPECT_EQ(timers->realWaitsDone, 1) << "real-time waits ignore the scale";
  EXPECT_NEAR(timers->realSequenceEnded, 1.0, 0.02);
  EXPECT_EQ(timers->gameWaitsDone, c.gameWaitEnds ? 1 : 0);
  // One call either way is allowed, because at scale 1 the third is due right at the end of the
  // run.
  EXPECT_NEAR(timers->repeats, c.repeatsIn1500ms, 1);
  EXPECT_NEAR(world.engine().physicsSteps() - stepsBefore, c.physicsStepsIn1500ms, 1);
  EXPECT_EQ(probe->fixedUpdates - fixedBefore, world.engine().physicsSteps() - stepsBefore);
  EXPECT_EQ(doomedRef.get() == nullptr, c.delayedDestroyDone);
}

// Game time in the run is 1.5 s times the scale. At 0.5 that is 0.75 s: one repeat, 0.75 / 0.02 =
// 37.5 steps written as 37, and neither 1 s wait done.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{1.0f, true, 3, 75, true},
                                           ScaleCase{0.5f, false, 1, 37, false},
                                           ScaleCase{0.0f, false, 0, 0, false}),
                         ::engine::test::PrintedName());

TEST(TimeScaleHalf, GameWaitTakesTwiceAsLong) {
  TestWorld world(0.01);
  GameObject* o = GameObject::Create("timers");
  auto* timers = o->AddComponent<Timers>();
  world.engine().SetTimeScale(0.5f);
  world.Frames(1);
  timers->StartAll();
  world.RunFor(2.5);
  EXPECT_EQ(timers->gameWaitsDone, 1);
  EXPECT_NEAR(timers->gameSequenceEnded, 2.0, 0.03);
}

// Frames of 1 s exceed the cap. The cap comes before the scale, so at scale 2 the delta is twice
// the cap. A negative scale is held at 0.
TEST(Frame, DeltaTimeIsCappedAndScaled) {
  TestWorld world(1.0);
  world.Frames(2);
  EXPECT_FLOAT_EQ(world.engine().unscaledDeltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(world.engine().deltaTime(), Engine::kMaximumDeltaTime);
  world.engine().SetTimeScale(2.0f);
  world.Frames(1);
  EXPECT_FLOAT_EQ(world.engine().deltaTime(), 2.0f * Engine::kMaximumDeltaTime);
  world.engine().SetTimeScale(-1.0f);
  EXPECT_EQ(world.engine().timeScale(), 0.0f);
}

}  // namespace
}  // namespace engine::test
