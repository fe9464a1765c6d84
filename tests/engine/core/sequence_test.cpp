/*
 * Checks how coroutines started on a component advance and what ends them. Each test starts one of
 * the Stepper's sequences, steps the world, and reads the recorded steps, the tick count or the
 * handle. A sequence runs inside StartCoroutine up to its first wait; after that only the world's
 * frames move it on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

class Stepper : public Component {
 public:
  std::vector<std::string> steps;
  // Passes through each kind of wait in turn, leaving a step after each so that the last entry
  // tells how far it got.
  Coroutine Counting() {
    steps.push_back("begin");
    co_await NextFrame();
    steps.push_back("frame");
    co_await NextPhysicsStep();
    steps.push_back("physics");
    co_await WaitForSeconds(0.1);
    steps.push_back("end");
  }
  // Never returns by itself, so a tick count that stands still means the engine ended it.
  Coroutine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Coroutine DeactivatesItself() {
    steps.push_back("before");
    // The sequence is still running when its object goes inactive, so it carries on to the next
    // wait and is ended there.
    gameObject()->SetActive(false);
    co_await NextFrame();
    steps.push_back("after");
  }
  int ticks = 0;
};

TEST(Sequence, RunsAtOnceToItsFirstWaitThenThroughEachKindOfWait) {
  TestWorld world;
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  world.Frames(1);
  s->StartCoroutine(s->Counting());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
  world.Frames(1);
  EXPECT_EQ(s->steps.back(), "frame");
  // Three frames must include a physics step but not use up the 0.1 second wait after it, or the
  // last entry would already be "end".
  world.Frames(3);
  EXPECT_EQ(s->steps.back(), "physics");
  world.RunFor(0.2);
  EXPECT_EQ(s->steps.back(), "end");
}

TEST(Sequence, EndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  TestWorld world;
  GameObject* o = GameObject::Create("s");
  auto* s = o->AddComponent<Stepper>();
  world.Frames(1);
  s->StartCoroutine(s->Forever());
  world.Frames(3);
  const int ticks = s->ticks;
  // The first tick comes from StartCoroutine itself and the frames add more, so 3 leaves some
  // slack.
  EXPECT_GE(ticks, 3);
  o->SetActive(false);
  world.Frames(3);
  // Reactivating must not revive the sequence; it would have to be started again.
  o->SetActive(true);
  world.Frames(3);
  EXPECT_EQ(s->ticks, ticks);
}

TEST(Sequence, EndsWhenAParentIsDeactivatedOrTheObjectDestroyed) {
  TestWorld world;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->node());
  auto* s = child->AddComponent<Stepper>();
  GameObject* other = GameObject::Create("other");
  auto* t = other->AddComponent<Stepper>();
  world.Frames(1);
  const CoroutineHandle hs = s->StartCoroutine(s->Forever());
  const CoroutineHandle ht = t->StartCoroutine(t->Forever());
  // The child itself is never switched off; losing its active parent is enough.
  parent->SetActive(false);
  Destroy(other);
  world.Frames(2);
  EXPECT_FALSE(world.engine().IsRunning(hs));
  EXPECT_FALSE(world.engine().IsRunning(ht));
}

TEST(Sequence, StoppedByItsHandleWhileOthersGoOn) {
  TestWorld world;
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  auto* t = GameObject::Create("t")->AddComponent<Stepper>();
  world.Frames(1);
  const CoroutineHandle h = s->StartCoroutine(s->Forever());
  t->StartCoroutine(t->Forever());
  world.Frames(2);
  s->StopCoroutine(h);
  const int stopped = s->ticks;
  world.Frames(3);
  EXPECT_EQ(s->ticks, stopped);
  // One tick at the start and five frames in all give t room above 5, so stopping s did not hold
  // it back.
  EXPECT_GE(t->ticks, 5);
  EXPECT_FALSE(world.engine().IsRunning(h));
}

TEST(Sequence, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  TestWorld world;
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  world.Frames(1);
  const CoroutineHandle h = s->StartCoroutine(s->DeactivatesItself());
  world.Frames(3);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"before"}));
  EXPECT_FALSE(world.engine().IsRunning(h));
}

TEST(Sequence, CannotStartOnAnInactiveObject) {
  TestWorld world;
  GameObject* o = GameObject::Create("s");
  auto* s = o->AddComponent<Stepper>();
  o->SetActive(false);
  const CoroutineHandle h = s->StartCoroutine(s->Forever());
  EXPECT_FALSE(h);
  // Not even the part before the first wait ran, which would have counted one tick.
  EXPECT_EQ(s->ticks, 0);
}

}  // namespace
}  // namespace engine::test
