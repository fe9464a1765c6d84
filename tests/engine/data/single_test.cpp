/*
 * Checks how a component reaches the run's one instance of another component type, and what is
 * logged when that instance is missing. Boss publishes itself on Awake and withdraws when
 * destroyed; Worker and Helper declare that they need it, and Worker calls it through
 * Single<Boss>. The fixture registers the three types before a test loads a scene that names them,
 * and clears the captured debug lines, which the tests then count.
 */
#include "engine/core/single.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// A manager that the workers reach through the run's single of its kind.
class Boss : public Component {
 public:
  static void Describe(TypeBuilder<Boss>&) {}
  // Withdrawing here keeps Single<Boss> from pointing at a destroyed object.
  ~Boss() override { Single<Boss>::Withdraw(this); }
  void Awake() override { Single<Boss>::Publish(this); }
  int orders = 0;
};

class Worker : public Component {
 public:
  static void Describe(TypeBuilder<Worker>& t) {
    t.Needs<Boss>().Action("Report", &Worker::Report);
  }
  void Report() {
    Single<Boss>::With([](Boss& boss) { ++boss.orders; });
  }
  int Orders() const {
    // The fallback -1 cannot be a real count, because orders starts at 0 and only goes up. A test
    // can so tell a missing manager from one without orders.
    return Single<Boss>::Ask(-1, [](Boss& boss) { return boss.orders; });
  }
};

class Helper : public Component {
 public:
  static void Describe(TypeBuilder<Helper>& t) { t.Needs<Boss>(); }
};

class Singles : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Get().Register<Boss>("TestBoss");
    Registry::Get().Register<Worker>("TestWorker");
    Registry::Get().Register<Helper>("TestHelper");
    Debug::ClearCaptured();
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  static int LinesWith(const std::string& part) {
    int n = 0;
    for (const std::string& line : Debug::Captured())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
  TestWorld world;
};

constexpr const char* kWorkers = R"({"objects": [
  {"name": "A", "components": [{"type": "TestWorker"}, {"type": "TestHelper"}]},
  {"name": "B", "active": false, "components": [{"type": "TestWorker"}]}]})";

TEST_F(Singles, ASceneWithTheManagerItsComponentsNeedSaysNothingAndTheyReachIt) {
  auto roots = world.Load(R"({"objects": [{"name": "Boss", "active": false,
    "components": [{"type": "TestBoss"}]}]})");
  world.Load(kWorkers);
  EXPECT_EQ(LinesWith("TestBoss"), 0) << "an inactive manager is there all the same";
  // Awake is what publishes the manager, so it is switched on before the worker reports to it.
  roots[0]->SetActive(true);
  Worker* worker = GameObject::Find("A")->GetComponent<Worker>();
  worker->Report();
  EXPECT_EQ(worker->Orders(), 1);
}

TEST_F(Singles, ASampleSceneWithoutTheManagerIsWarnedInOneLineAndItsCallsDoNothing) {
  world.Load(kWorkers);
  // Counting every line that names the type first proves that the full sentence checked next is
  // the only one.
  ASSERT_EQ(LinesWith("TestBoss"), 1);
  EXPECT_EQ(LinesWith("test-scene: no TestBoss in the scene, which TestWorker and TestHelper "
                      "need; calls on it do nothing"),
            1);
  Worker* worker = GameObject::Find("A")->GetComponent<Worker>();
  worker->Report();
  EXPECT_EQ(worker->Orders(), -1);
  world.Load(kWorkers);
  EXPECT_EQ(LinesWith("TestBoss"), 1) << "said once for the scene";
}

TEST_F(Singles, ACallThatTheLoadDidNotForeseeSaysOnceThatTheManagerIsMissing) {
  GameObject* o = world.engine().CreateObject("Made by code");
  Worker* worker = o->AddComponent<Worker>();
  worker->Report();
  worker->Report();
  EXPECT_EQ(LinesWith("core: no TestBoss in the scene: what calls on it does nothing"), 1);
}

TEST_F(Singles, ALevelWithoutTheManagerItsComponentsNeedIsRefused) {
  const std::string dir = MakeTempDir("singles");
  const std::string level = dir + "/level.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // level is loaded.
  std::ofstream(level) << kWorkers;
  world.engine().SetBuildList({level});
  EXPECT_FALSE(world.engine().LoadSceneNow(level));
  EXPECT_EQ(LinesWith(level + ": no TestBoss in the scene, which TestWorker and TestHelper need"),
            1);
  EXPECT_EQ(GameObject::Find("A"), nullptr) << "nothing of the level is left";
  std::filesystem::remove_all(dir);
}

TEST_F(Singles, EachEngineStartsWithoutAManager) {
  world.Load(R"({"objects": [{"name": "Boss", "components": [{"type": "TestBoss"}]}]})");
  ASSERT_NE(Single<Boss>::Get(), nullptr);
  // The first world and its Boss are still alive here, so the null comes from the new engine's
  // start and not from the Boss withdrawing.
  TestWorld next;
  EXPECT_EQ(Single<Boss>::Get(), nullptr) << "no hand reset between runs";
}

}  // namespace
}  // namespace engine::test
