/*
 * Checks the order in which the engine calls component moments, from scene load through frames to
 * destruction and quit. Most tests load a small JSON scene of probes, step whole frames, and
 * compare the shared moment log with an exact list, clearing the log between phases so that each
 * comparison covers one phase. The mass-destruction and late-child tests use a counting component
 * instead, whose totals are global and are reset at the start of each.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    // The log is one static that outlives a test, so entries from an earlier test would break the
    // exact comparisons.
    MomentLog().clear();
  }
  TestWorld world;
};

TEST_F(Lifecycle, SceneObjectsAwakeInFileOrderThenStartBeforeTheFirstUpdate) {
  world.Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}, {"type": "Probe", "label": "b2"}]}
  ]})");
  // Awake and OnEnable run as a pair for one component before the next component gets either. The
  // walk is depth first: A's child a1 comes before the second root, b.
  const std::vector<std::string> afterLoad = {"a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable",
                                              "b.Awake", "b.OnEnable", "b2.Awake", "b2.OnEnable"};
  EXPECT_EQ(MomentLog(), afterLoad);
  MomentLog().clear();
  world.Frames(1);
  // The Starts of all four components come before the first Update of any, so an Update may rely
  // on its neighbours having started.
  const std::vector<std::string> firstFrame = {"a.Start",  "a1.Start",  "b.Start",  "b2.Start",
                                               "a.Update", "a1.Update", "b.Update", "b2.Update"};
  EXPECT_EQ(MomentLog(), firstFrame);
}

TEST_F(Lifecycle, StartFollowsExecutionOrderThenCreation) {
  world.Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "late1"}]},
    {"name": "B", "components": [{"type": "EarlyProbe", "label": "early1"}]},
    {"name": "C", "components": [{"type": "Probe", "label": "late2"}, {"type": "EarlyProbe", "label": "early2"}]}
  ]})");
  MomentLog().clear();
  world.Frames(1);
  // The frame also logs first Updates, so only the Start entries are picked out.
  std::vector<std::string> starts;
  for (const auto& m : MomentLog())
    if (m.find(".Start") != std::string::npos) starts.push_back(m);
  // EarlyProbe is registered with order -100 and Probe with 0, so early1 and early2 go first
  // although late1 was created before both. Within one order, creation decides.
  EXPECT_EQ(starts, (std::vector<std::string>{"early1.Start", "early2.Start", "late1.Start",
                                              "late2.Start"}));
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnlyWhenActivated) {
  auto roots = world.Load(R"({"objects": [
    {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}
  ]})");
  world.Frames(2);
  // Two frames pass without even an Awake: loading an inactive object makes its components but
  // defers their moments to activation.
  EXPECT_TRUE(MomentLog().empty());
  roots[0]->SetActive(true);
  EXPECT_EQ(MomentLog(), (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
  world.Frames(1);
  EXPECT_EQ(MomentLog().back(), "off.Update");
  roots[0]->SetActive(false);
  EXPECT_EQ(MomentLog().back(), "off.OnDisable");
  // A probe logs only its first Update, so the counter, not the log, shows whether updates go on
  // while inactive.
  const int updates = roots[0]->GetComponent<Probe>()->updates;
  world.Frames(3);
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->updates, updates);
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrameWithDisableThenDestroy) {
  auto roots =
      world.Load(R"({"objects": [{"name": "X", "components": [{"type": "Probe", "label": "x"}],
    "children": [{"name": "Y", "components": [{"type": "Probe", "label": "y"}]}]}]})");
  world.Frames(1);
  // A raw pointer could not tell when the object is freed; the weak one reads null from then on.
  Weak<GameObject> x(roots[0]);
  Destroy(roots[0]);
  // Destroy only marks the object. It stays valid until the frame ends, though lookups by name
  // already skip it.
  EXPECT_TRUE(x.get() != nullptr);
  EXPECT_EQ(GameObject::Find("X"), nullptr) << "a destroyed object is no longer found";
  MomentLog().clear();
  world.Frames(1);
  EXPECT_EQ(x.get(), nullptr);
  // The parent goes before its child, and each gets OnDisable directly followed by OnDestroy.
  EXPECT_EQ(MomentLog(),
            (std::vector<std::string>{"x.OnDisable", "x.OnDestroy", "y.OnDisable", "y.OnDestroy"}));
}

// Counts Starts and OnDestroys over every copy; one may add an object under a given parent
// when it is destroyed.
struct Counts {
  int starts = 0;
  int destroys = 0;
};
Counts counts;
class Counter : public Component {
 public:
  void Start() override { ++counts.starts; }
  void OnDestroy() override {
    ++counts.destroys;
    // This runs in the middle of a destruction, so the parent given here may itself be going away.
    if (lateParent) GameObject::Create("Late", lateParent);
  }
  Node* lateParent = nullptr;
};

TEST_F(Lifecycle, ManyComponentsFreedBeforeTheirStartNeverStartAndEachIsDestroyedOnce) {
  counts = {};
  std::vector<GameObject*> made;
  for (int i = 0; i < 100000; ++i) {
    made.push_back(GameObject::Create("c"));
    made.back()->AddComponent<Counter>();
  }
  GameObject* kept = GameObject::Create("kept");
  Counter* keptCounter = kept->AddComponent<Counter>();
  // Switching off and on before the first frame enables the component a second time while its
  // Start is still pending; it must still start once.
  keptCounter->SetEnabled(false);
  keptCounter->SetEnabled(true);
  // All 100000 go before any frame has run, so their pending Starts must be dropped, not called on
  // freed components.
  for (GameObject* o : made) world.engine().DestroyImmediate(o);
  world.Frames(2);
  EXPECT_EQ(counts.destroys, 100000);
  EXPECT_EQ(counts.starts, 1) << "only the kept one starts, once, though it was enabled twice";
}

TEST_F(Lifecycle, AnObjectMadeUnderADyingParentByAnOnDestroyLivesOnAsARoot) {
  counts = {};
  auto roots =
      world.Load(R"({"objects": [{"name": "X", "children": [{"name": "Y"}, {"name": "Z"}]}]})");
  GameObject* x = roots[0];
  // Child 1 is Z. Destroying X destroys Z too, and Z's OnDestroy then creates Late under the dying
  // X.
  x->node().GetChild(1)->gameObject()->AddComponent<Counter>()->lateParent = &x->node();
  world.Frames(1);
  Destroy(x);
  world.Frames(1);
  GameObject* late = GameObject::Find("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->node().parent(), nullptr);
  EXPECT_EQ(GameObject::Find("X"), nullptr);
  EXPECT_EQ(GameObject::Find("Z"), nullptr);
  // One more frame steps the world with Late as a root, after its intended parent is gone.
  world.Frames(1);
}

TEST_F(Lifecycle, ApplicationQuitReachesEveryLiveComponent) {
  world.Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
                             {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
  world.Frames(1);
  MomentLog().clear();
  world.engine().ApplicationQuit();
  // With no pause in between, the second call adds nothing, so each probe appears once below.
  world.engine().ApplicationQuit();
  EXPECT_EQ(MomentLog(), (std::vector<std::string>{"a.OnApplicationQuit", "b.OnApplicationQuit"}));
}

// A browser's page runs the quit moments as it is hidden (it may be closed unseen): each stay in
// the background saves again, and a quit while still away does not repeat them.
TEST_F(Lifecycle, ApplicationQuitRunsAgainOnlyAfterComingBackFromAPause) {
  world.Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
  world.Frames(1);
  MomentLog().clear();
  Engine& engine = world.engine();
  engine.ApplicationPause(true);
  engine.ApplicationQuit();
  engine.ApplicationPause(true);
  engine.ApplicationQuit();
  engine.ApplicationPause(false);
  engine.ApplicationPause(true);
  engine.ApplicationQuit();
  // The first quit logs. The second follows another pause without a return, so it is silent.
  // ApplicationPause(false) arms it again and the third logs, which makes two entries.
  EXPECT_EQ(MomentLog(), (std::vector<std::string>{"a.OnApplicationQuit", "a.OnApplicationQuit"}));
}

}  // namespace
}  // namespace engine::test
