// Numbers from code that are not finite: every call that takes a wait, a position, a rotation or
// a scale refuses one the same way, changes nothing, and says so once naming the call.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Feeds NaN and infinities to node setters, coroutine waits and timed engine calls, then looks in
// the captured log for the exact line that Refusal builds. Node calls and waits run from tables,
// one row per call and bad value, while Waiter supplies the coroutine and the component that the
// timed calls need. The captured lines are process-wide state, so each test clears them after its
// setup and just before the calls it counts.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Must match the engine's wording to the letter, since the tests count this text. With
// "Node.SetPosition" and "A" it gives "check: Node.SetPosition on A was given a number..."; an
// empty who drops the " on " part, for calls that belong to no object.
std::string Refusal(const std::string& call, const std::string& who) {
  return "check: " + call + (who.empty() ? "" : " on " + who) +
         " was given a number that is not finite; the call is refused";
}

struct NodeCall {
  const char* call;
  std::function<void(Node&)> make;
};

TEST(FiniteChecks, EveryNodeCallRefusesANonFiniteValueOnceAndTheNodeStaysWhereItWas) {
  const NodeCall cases[] = {
      {"Node.SetPosition", [](Node& n) { n.SetPosition(Vec3(kNaN, 0, 0)); }},
      {"Node.SetLocalPosition", [](Node& n) { n.SetLocalPosition(Vec3(0, kInf, 0)); }},
      {"Node.SetRotation", [](Node& n) { n.SetRotation(Quat(kNaN, 0, 0, 0)); }},
      {"Node.SetLocalRotation", [](Node& n) { n.SetLocalRotation(Quat(1, 0, kInf, 0)); }},
      {"Node.SetEulerAngles", [](Node& n) { n.SetEulerAngles(Vec3(0, kNaN, 0)); }},
      {"Node.SetLocalEulerAngles", [](Node& n) { n.SetLocalEulerAngles(Vec3(-kInf, 0, 0)); }},
      {"Node.SetLocalScale", [](Node& n) { n.SetLocalScale(Vec3(1, 1, kNaN)); }},
      {"Node.SetPose", [](Node& n) { n.SetPose(Vec3(1, 2, 3), Quat(kNaN, 0, 0, 1)); }},
      {"Node.SetLocalPose", [](Node& n) { n.SetLocalPose(Vec3(kInf), Quat(1, 0, 0, 0)); }},
      {"Node.Translate", [](Node& n) { n.Translate(Vec3(0, 0, kNaN)); }},
      {"Node.Rotate", [](Node& n) { n.Rotate(Vec3(kInf, 0, 0)); }},
      {"Node.LookAt", [](Node& n) { n.LookAt(Vec3(kNaN), Vec3(0, 1, 0)); }},
  };
  TestWorld world;
  GameObject* parent = GameObject::Create("Parent");
  parent->node().SetPosition(Vec3(0, 1, 0));
  GameObject* o = GameObject::Create("Crate");
  o->node().SetParent(&parent->node(), false);
  // A pose away from the defaults, so that a refused call which reset the node would show. With
  // the parent at height 1, the world position is (1, 3, 3).
  o->node().SetLocalPose(Vec3(1, 2, 3), EulerDegrees(Vec3(0, 30, 0)));
  o->node().SetLocalScale(Vec3(2));
  for (const NodeCall& c : cases) {
    SCOPED_TRACE(c.call);
    const Vec3 position = o->node().position();
    const Quat rotation = o->node().rotation();
    const Vec3 scale = o->node().localScale();
    Debug::ClearCaptured();
    c.make(o->node());
    // The same call again must add no second line, so the count below stays at 1.
    c.make(o->node());
    EXPECT_EQ(Debug::CountCaptured(Refusal(c.call, "Crate")), 1);
    // Compared exactly, which also catches a stored NaN, as NaN equals nothing. The SetPose row
    // has a good position beside a bad rotation: applying only the good half would change y from 3
    // to 2.
    EXPECT_EQ(o->node().position(), position);
    EXPECT_EQ(o->node().rotation(), rotation);
    EXPECT_EQ(o->node().localScale(), scale);
  }
}

TEST(FiniteChecks, ARefusalIsToldOncePerCallAndObject) {
  TestWorld world;
  Node& a = GameObject::Create("A")->node();
  Node& b = GameObject::Create("B")->node();
  Debug::ClearCaptured();
  for (int i = 0; i < 3; ++i) {
    a.SetPosition(Vec3(kNaN));
    b.SetPosition(Vec3(kNaN));
    a.SetLocalScale(Vec3(kInf));
  }
  EXPECT_EQ(Debug::CountCaptured(Refusal("Node.SetPosition", "A")), 1);
  EXPECT_EQ(Debug::CountCaptured(Refusal("Node.SetPosition", "B")), 1);
  EXPECT_EQ(Debug::CountCaptured(Refusal("Node.SetLocalScale", "A")), 1);
  // Nine refused calls leave three lines, one per pair of call and object, and nothing else was
  // logged.
  EXPECT_EQ(Debug::Captured().size(), 3u);
}

class Waiter : public Component {
 public:
  bool game = true;
  double seconds = 0.0;
  int resumed = 0;
  Coroutine Wait() {
    if (game)
      co_await WaitForSeconds(seconds);
    else
      co_await WaitForSecondsRealtime(seconds);
    // Reached only once the wait is over, so it tells a suspended coroutine from a resumed one.
    ++resumed;
  }
};

struct WaitCase {
  const char* call;
  bool game;
  double seconds;
};

TEST(FiniteChecks, AWaitOfANonFiniteTimeIsRefusedAndLastsOneFrame) {
  const WaitCase cases[] = {
      {"WaitForSeconds", true, std::numeric_limits<double>::quiet_NaN()},
      {"WaitForSeconds", true, std::numeric_limits<double>::infinity()},
      {"WaitForSecondsRealtime", false, std::numeric_limits<double>::quiet_NaN()},
      {"WaitForSecondsRealtime", false, -std::numeric_limits<double>::infinity()},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.call);
    // Rows share call names and so expect the same line; a new world and a cleared log keep one
    // row's refusal from counting for the next.
    TestWorld world;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->game = c.game;
    w->seconds = c.seconds;
    world.Frames(1);
    Debug::ClearCaptured();
    w->StartCoroutine(w->Wait());
    // Still 0 here: a refused wait does not let the coroutine run straight through.
    EXPECT_EQ(w->resumed, 0);
    world.Frames(1);
    EXPECT_EQ(w->resumed, 1) << "a refused wait goes on at the next frame, never waits forever";
    EXPECT_EQ(Debug::CountCaptured(Refusal(c.call, "")), 1);
  }
}

TEST(FiniteChecks, TheEnginesTimedCallsRefuseANonFiniteTime) {
  TestWorld world;
  GameObject* o = GameObject::Create("Crate");
  auto* w = o->AddComponent<Waiter>();
  world.Frames(1);
  Debug::ClearCaptured();
  world.engine().SetTimeScale(kNaN);
  world.engine().Destroy(o, kInf);
  int calls = 0;
  // The delay of 0 is valid and only the interval is bad, yet the whole call is refused: calls
  // stays 0 over three frames, without even a first run.
  w->InvokeRepeating([&calls] { ++calls; }, 0.0f, kNaN);
  world.Frames(3);
  EXPECT_EQ(Debug::CountCaptured(Refusal("Engine.SetTimeScale", "")), 1);
  EXPECT_EQ(Debug::CountCaptured(Refusal("Engine.Destroy", "Crate")), 1);
  EXPECT_EQ(Debug::CountCaptured(Refusal("Component.InvokeRepeating", "Crate")), 1);
  EXPECT_FLOAT_EQ(world.engine().timeScale(), 1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(GameObject::Find("Crate"), nullptr) << "the object was not destroyed";
}

}  // namespace
}  // namespace engine::test
