/*
 * Checks templates, scene loads and reloads against real files. Each test writes JSON into a
 * temporary directory that is also the asset root, then instantiates or loads it and looks at what
 * the class-wide instance pointers refer to. LoadSceneNow loads within the call, while LoadScene
 * takes a build list index and acts when the frame ends, so a frame must be stepped before its
 * result shows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// A manager with a class-wide instance, as the game's managers have.
class Manager : public Component {
 public:
  static inline Manager* instance = nullptr;
  static void Describe(TypeBuilder<Manager>& t) { t.Field("count", &Manager::count); }
  void Awake() override { instance = this; }
  void OnDestroy() override {
    // Only the current holder clears the pointer. Without the check, destroying an older manager
    // would wipe out a newer one that had already taken its place.
    if (instance == this) instance = nullptr;
  }
  int count = 0;
};

// Keeps its object across scene loads, once.
class Survivor : public Component {
 public:
  static inline Survivor* instance = nullptr;
  static void Describe(TypeBuilder<Survivor>&) {}
  void Awake() override {
    // On a reload the scene makes a second survivor. It destroys its own object and returns before
    // touching the pointer, so the first one stays the instance.
    if (instance && instance != this) {
      Destroy(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    // The duplicate passes through here as well and must leave the first survivor's pointer alone.
    if (instance == this) instance = nullptr;
  }
  int reloadsSeen = 0;
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Get().Register<Manager>("TestManager");
    Registry::Get().Register<Survivor>("TestSurvivor");
    root = MakeTempDir("scenes");
    Assets::SetRoot(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) {
    // An output stream does not create missing directories, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(root + "/" + rel) << text;
  }
  TestWorld world;
  std::string root;
};

TEST_F(Scenes, ATemplateInstantiatedTwiceGivesIndependentObjects) {
  Write("templates/crate.json", R"({"object": {"name": "Crate", "tag": "Crate",
    "components": [{"type": "TestManager", "count": 3}],
    "children": [{"name": "Lid", "position": [0, 1, 0]}]}})");
  std::string error;
  Prefab* crate = Assets::Get<Prefab>("templates/crate.json", error);
  ASSERT_TRUE(crate) << error;
  GameObject* a = crate->Instantiate(Vec3(1, 0, 0), Quat(1, 0, 0, 0));
  GameObject* b = crate->Instantiate(Vec3(-1, 0, 0), EulerDegrees({0, 90, 0}));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  a->GetComponent<Manager>()->count = 10;
  EXPECT_EQ(b->GetComponent<Manager>()->count, 3) << "fresh components for each copy";
  // Both copies set the pointer in Awake; b was made last, so it holds it without a frame having
  // run.
  EXPECT_EQ(Manager::instance, b->GetComponent<Manager>()) << "Awake ran at once";
  EXPECT_NEAR(a->node().Find("Lid")->position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(b->node().position().x, -1.0f, 1e-5f);
  // The lid sits at (0, 1, 0), on the axis of b's 90 degree turn about y, so its world x stays
  // that of b, -1.
  EXPECT_NEAR(b->node().Find("Lid")->position().x, -1.0f, 1e-5f);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate").size(), 2u);
  Destroy(a);
  world.Frames(1);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate").size(), 1u);
}

TEST_F(Scenes, AReloadKeepsTheSurvivorAndMakesTheRestAfreshWithNoDanglingInstance) {
  Write("templates/checker.json",
        R"({"object": {"name": "Checker", "components": [{"type": "TestSurvivor"}]}})");
  Write("scenes/level.json", R"({"objects": [
    {"name": "Manager", "components": [{"type": "TestManager"}]},
    {"name": "Checker", "template": "tpl:templates/checker.json"}]})");
  // The list has one entry, so this scene is build index 0.
  world.engine().SetBuildList({root + "/scenes/level.json"});
  ASSERT_TRUE(world.engine().LoadSceneNow(root + "/scenes/level.json"));
  world.Frames(1);
  Manager* firstManager = Manager::instance;
  Survivor* survivor = Survivor::instance;
  ASSERT_TRUE(firstManager && survivor);
  // The reload frees the first manager, so its end is observed through a weak pointer and
  // firstManager is not dereferenced afterwards.
  Weak<Manager> oldManager(firstManager);

  world.engine().LoadScene(0);
  EXPECT_EQ(Manager::instance, firstManager) << "the load happens at the end of the frame";
  world.Frames(1);
  EXPECT_EQ(oldManager.get(), nullptr) << "the old manager was destroyed";
  ASSERT_NE(Manager::instance, nullptr);
  EXPECT_TRUE(Manager::instance->gameObject()->activeInHierarchy());
  EXPECT_EQ(Survivor::instance, survivor) << "the surviving object is the same";
  int checkers = 0;
  for (GameObject* o : world.engine().objects())
    if (o && o->name() == "Checker" && !o->isDestroying()) ++checkers;
  // Destroy is deferred, so a further frame lets the duplicate checker go before the plain count
  // by name.
  world.Frames(1);
  checkers = 0;
  for (GameObject* o : world.engine().objects())
    if (o && o->name() == "Checker") ++checkers;
  EXPECT_EQ(checkers, 1) << "the second checker destroyed itself";
  EXPECT_EQ(world.engine().activeSceneBuildIndex(), 0);
}

TEST_F(Scenes, LoadingAnUnknownBuildIndexIsRefusedAndChangesNothing) {
  Write("scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "TestManager"}]}]})");
  world.engine().SetBuildList({root + "/scenes/a.json"});
  ASSERT_TRUE(world.engine().LoadSceneNow(root + "/scenes/a.json"));
  Manager* m = Manager::instance;
  // Index 1 is one past the end of the one-entry list.
  world.engine().LoadScene(1);
  world.Frames(1);
  // The same manager still being the instance shows that the current scene was not torn down for
  // the refused load.
  EXPECT_EQ(Manager::instance, m);
  EXPECT_FALSE(world.engine().quitRequested());
}

TEST_F(Scenes, ABadSceneAtRunTimeStopsTheProgramWithStatusTwo) {
  // No component type is registered as "Nope", so the file is valid JSON but cannot be loaded as a
  // scene.
  Write("scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  world.engine().SetBuildList({root + "/scenes/bad.json"});
  world.engine().LoadScene(0);
  // The failure comes only when the deferred load runs, and is reported as a quit request with an
  // exit code.
  world.Frames(1);
  EXPECT_TRUE(world.engine().quitRequested());
  EXPECT_EQ(world.engine().exitCode(), 2);
}

}  // namespace
}  // namespace engine::test
