#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

struct Reward {
  std::string name;
  int price = 100;
  static void Describe(RecordBuilder<Reward>& r) {
    r.Field("name", &Reward::name).Field("price", &Reward::price);
  }
};

enum class Mode { Idle = 0, Racing = 1 };

class Target : public Component {
 public:
  static void Describe(TypeBuilder<Target>& t) {
    t.Field("hits", &Target::hits)
        .Action("Hit", &Target::Hit)
        .Action("HitBy", &Target::HitBy)
        .Action("Rename", &Target::Rename);
  }
  void Hit() { ++hits; }
  void HitBy(int n) { hits += n; }
  void Rename(std::string name) { gameObject()->SetName(name); }
  int hits = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class Sample : public Component {
 public:
  static void Describe(TypeBuilder<Sample>& t) {
    t.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("on", &Sample::on)
        .Field("label", &Sample::label)
        .Field("offset", &Sample::offset)
        .Field("tint", &Sample::tint)
        .Field("turn", &Sample::turn)
        .Field("other", &Sample::other)
        .Field("target", &Sample::target)
        .Field("pivot", &Sample::pivot)
        .Field("spawn", &Sample::spawn)
        .Field("levels", &Sample::levels)
        .Field("rewards", &Sample::rewards)
        .Field("mode", &Sample::mode)
        .Field("curve", &Sample::curve)
        .Field("clicked", &Sample::clicked);
  }
  int count = 7;
  float speed = 1.5f;
  bool on = false;
  std::string label = "none";
  Vec3 offset{0.0f};
  Color tint{1.0f};
  Quat turn{1, 0, 0, 0};
  GameObject* other = nullptr;
  Target* target = nullptr;
  Node* pivot = nullptr;
  Prefab* spawn = nullptr;
  std::vector<int> levels;
  std::vector<Reward> rewards;
  Mode mode = Mode::Idle;
  AnimationCurve curve;
  GameEvent clicked;
};

// A component that cannot work without at least one stop.
class Route : public Component {
 public:
  static void Describe(TypeBuilder<Route>& t) {
    t.Field("stops", &Route::stops)
        .Require(
            "stops", [](const Route& r) { return !r.stops.empty(); }, "a route needs a stop");
  }
  std::vector<Vec3> stops;
};

class Data : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Get().RegisterRecord<Reward>("Reward");
    Registry::Get().Register<Target>("Target");
    Registry::Get().Register<Sample>("Sample");
    Registry::Get().Register<Route>("Route");
    root = MakeTempDir("data");
    std::filesystem::create_directories(root + "/assets/templates");
    std::ofstream(root + "/assets/templates/gem.json")
        << R"({"object": {"name": "Gem", "components": [{"type": "Target"}]}})";
    std::ofstream(root + "/assets/templates/loop.json")
        << R"({"object": {"name": "Loop", "children": [{"template": "tpl:templates/loop.json"}]}})";
    std::ofstream(root + "/assets/templates/rig.json")
        << R"({"object": {"name": "Rig", "children": [
      {"id": "hip", "name": "Hip", "tag": "Hip", "components": [{"type": "Sample", "count": 2}],
       "children": [{"id": "arm", "name": "Arm"}]}]}})";
    std::ofstream(root + "/secret.json") << R"({"object": {"name": "Secret"}})";
    Assets::SetRoot(root + "/assets");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  TestWorld world;
  std::string root;
};

TEST_F(Data, EveryKindOfFieldIsReadFromTheScene) {
  auto roots = world.Load(R"({"objects": [
    {"id": "t", "name": "T", "components": [{"type": "Target"}]},
    {"id": "s", "name": "S", "components": [{"type": "Sample", "count": -3, "speed": 2,
      "on": true, "label": "hello", "offset": [1, 2, 3], "tint": "#FF000080", "turn": [0, 90, 0],
      "other": "#t", "target": "#t/Target", "pivot": "#t", "spawn": "tpl:templates/gem.json",
      "levels": [3, 1, 2], "rewards": [{"name": "hat", "price": 5}, {"name": "cap"}],
      "mode": 1, "curve": [[0, 0], [1, 10]],
      "clicked": [{"target": "#t/Target", "action": "Hit"},
                  {"target": "#t/Target", "action": "HitBy", "arg": 4},
                  {"target": "#t/Target", "action": "Rename", "arg": "Renamed"}]}]}
  ]})");
  ASSERT_EQ(roots.size(), 2u);
  auto* s = roots[1]->GetComponent<Sample>();
  auto* t = roots[0]->GetComponent<Target>();
  EXPECT_EQ(s->count, -3);
  EXPECT_FLOAT_EQ(s->speed, 2.0f);
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->label, "hello");
  EXPECT_EQ(s->offset, Vec3(1, 2, 3));
  EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(s->tint.r, 1.0f);
  EXPECT_NEAR((s->turn * kForward).x, 1.0f, 1e-5f);
  EXPECT_EQ(s->other, roots[0]);
  EXPECT_EQ(s->target, t);
  EXPECT_EQ(s->pivot, &roots[0]->node());
  ASSERT_NE(s->spawn, nullptr);
  EXPECT_EQ(s->levels, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(s->rewards.size(), 2u);
  EXPECT_EQ(s->rewards[0].price, 5);
  EXPECT_EQ(s->rewards[1].price, 100) << "a record keeps its defaults for missing fields";
  EXPECT_EQ(s->mode, Mode::Racing);
  EXPECT_NEAR(s->curve.Evaluate(0.5f), 5.0f, 1e-4f);
  s->clicked.Invoke();
  EXPECT_EQ(t->hits, 5);
  EXPECT_EQ(roots[0]->name(), "Renamed");
  EXPECT_EQ(t->awakes, 1);
}

TEST_F(Data, FieldsMissingFromTheFileKeepTheirConstructionDefaults) {
  auto roots = world.Load(R"({"objects": [{"name": "S", "components": [{"type": "Sample"}]}]})");
  auto* s = roots[0]->GetComponent<Sample>();
  EXPECT_EQ(s->count, 7);
  EXPECT_EQ(s->label, "none");
  const ComponentType* type = Registry::Get().Find("Sample");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->FindField("count")->defaultText, "7");
  EXPECT_EQ(type->FindField("speed")->defaultText, "1.5");
  EXPECT_EQ(type->FindField("label")->defaultText, "\"none\"");
}

struct BadFile {
  const char* what;
  const char* scene;
  const char* message;  // the message must contain this
};

class BadScene : public Data, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadScene, GivesOneMessageNamingFileObjectAndFieldAndLeavesNothing) {
  const BadFile& c = GetParam();
  Debug::ClearCaptured();
  const size_t before = world.engine().objects().size();
  const std::string error = world.LoadError(c.scene);
  EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  EXPECT_EQ(error.rfind("test-scene", 0), 0u) << c.what << ": the message starts with the file";
  world.Frames(1);
  EXPECT_EQ(world.engine().objects().size(), before) << c.what << ": nothing is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScene,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                "test-scene: line 2, column"},
        BadFile{
            "unknown type",
            R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}]})",
            "test-scene: Root/Kid: components[0]: unknown component type \"Nope\""},
        BadFile{"unknown field",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "cuont": 1}]}]})",
                "test-scene: A: Sample.cuont: unknown field (known: count, speed"},
        BadFile{
            "wrong type",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": "three"}]}]})",
            "test-scene: A: Sample.count: expected an integer, found a text"},
        BadFile{"fraction for an integer",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 1.5}]}]})",
                "Sample.count: expected an integer, found a number with a fraction"},
        BadFile{
            "wrong type in a list",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "levels": [1, true]}]}]})",
            "test-scene: A: Sample.levels[1]: expected an integer"},
        BadFile{
            "unknown record field",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "rewards": [{"nmae": "x"}]}]}]})",
            "test-scene: A: Sample.rewards[0].nmae: unknown field of Reward (known: name, price)"},
        BadFile{
            "dangling object reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "other": "#ghost"}]}]})",
            "test-scene: A: Sample.other: the reference \"#ghost\" names no object"},
        BadFile{
            "component reference without that component",
            R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Sample", "target": "#a/Target"}]}]})",
            "test-scene: A: Sample.target: the object \"#a\" has no Target"},
        BadFile{
            "missing asset",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "tpl:templates/none.json"}]}]})",
            "test-scene: A: Sample.spawn: the asset \"templates/none.json\" is missing"},
        BadFile{
            "path outside the assets folder",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "tpl:../secret.json"}]}]})",
            "test-scene: A: Sample.spawn: the asset path \"../secret.json\" leads outside the "
            "assets folder"},
        BadFile{
            "absolute path",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "tpl:/etc/passwd"}]}]})",
            "is absolute"},
        BadFile{
            "asset of the wrong kind",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "mat:x.json"}]}]})",
            "Sample.spawn: expected an asset reference \"tpl:...\""},
        BadFile{"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                "test-scene: A: postion: unknown object key"},
        BadFile{"duplicate id",
                R"({"objects": [{"id": "x", "name": "A"}, {"id": "x", "name": "B"}]})",
                "test-scene: B: id: the id \"x\" is used twice"},
        BadFile{"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})",
                "test-scene: A: layer: a layer is a number from 0 to 31"},
        BadFile{
            "unknown action",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "Jump"}]}]}]})",
            "test-scene: T: Sample.clicked[0]: Target has no action \"Jump\" (known: Hit, HitBy, "
            "Rename)"},
        BadFile{
            "action argument of the wrong type",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "HitBy", "arg": "four"}]}]}]})",
            "Sample.clicked[0]: expected an integer, found a text"},
        BadFile{"a template that contains itself",
                R"({"objects": [{"name": "A", "template": "tpl:templates/loop.json"}]})",
                "contains itself"},
        BadFile{
            "a field left out that the component needs",
            R"({"objects": [{"name": "Bus", "children": [{"name": "Line", "components": [{"type": "Route"}]}]}]})",
            "test-scene: Bus/Line: Route.stops: a route needs a stop"},
        BadFile{
            "an inner id the template does not have",
            R"({"objects": [{"name": "A", "template": "tpl:templates/rig.json", "inner": {"leg": {}}}]})",
            "test-scene: A: inner.leg: the template has no object with the id \"leg\""},
        BadFile{
            "an unknown key of an inner object",
            R"({"objects": [{"name": "A", "template": "tpl:templates/rig.json", "inner": {"hip": {"name": "X"}}}]})",
            "test-scene: A.hip: name: unknown key of an inner object"},
        BadFile{
            "a bad field in an inner component",
            R"({"objects": [{"name": "A", "template": "tpl:templates/rig.json", "inner": {"arm": {"components": [{"type": "Sample", "count": "x"}]}}}]})",
            "test-scene: A.arm: Sample.count: expected an integer"},
        BadFile{
            "a field set on a component the inner object lacks",
            R"({"objects": [{"name": "A", "template": "tpl:templates/rig.json", "inner": {"arm": {"set": {"Sample": {"count": 1}}}}}]})",
            "test-scene: A.arm: set.Sample: the object has no Sample to set"},
        BadFile{"inner objects on a plain object",
                R"({"objects": [{"name": "A", "inner": {"hip": {}}}]})",
                "test-scene: A: inner: only a template instance has inner objects"},
        BadFile{"not a scene", R"([1, 2])", "a scene file is {\"objects\": [...]}"}));

// Two copies of one template, each changed inside on its own: a tag taken off, a component and a
// child added to an inner object, reached from the scene as ID.INNER_ID.
TEST_F(Data, AnInstanceChangesTheObjectsInsideItsCopy) {
  world.Load(R"({"objects": [
    {"id": "a", "name": "A", "template": "tpl:templates/rig.json", "inner": {
      "hip": {"tag": "", "components": [{"type": "Target", "hits": 3}],
              "set": {"Sample": {"speed": 4.5}}},
      "arm": {"children": [{"name": "Glove"}]}}},
    {"id": "b", "name": "B", "template": "tpl:templates/rig.json"},
    {"name": "User", "components": [{"type": "Sample", "target": "#a.hip/Target"}]}]})");
  world.Frames(1);
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  GameObject* hipA = a->node().GetChild(0)->gameObject();
  EXPECT_EQ(hipA->tag(), "");
  ASSERT_NE(hipA->GetComponent<Target>(), nullptr);
  EXPECT_EQ(hipA->GetComponent<Target>()->hits, 3);
  EXPECT_EQ(hipA->GetComponent<Target>()->awakes, 1);
  EXPECT_FLOAT_EQ(hipA->GetComponent<Sample>()->speed, 4.5f) << "a field set on the template's own";
  EXPECT_EQ(hipA->GetComponent<Sample>()->count, 2)
      << "the fields not set keep the template's value";
  EXPECT_EQ(GameObject::Find("User")->GetComponent<Sample>()->target, hipA->GetComponent<Target>());
  EXPECT_NE(hipA->node().GetChild(0)->Find("Glove"), nullptr);
  GameObject* hipB = b->node().GetChild(0)->gameObject();
  EXPECT_EQ(hipB->tag(), "Hip") << "the other copy keeps the template as it is";
  EXPECT_EQ(hipB->GetComponent<Target>(), nullptr);
  EXPECT_FLOAT_EQ(hipB->GetComponent<Sample>()->speed, 1.5f);
}

TEST_F(Data, ABadSceneFileRunsNoAwake) {
  const std::string error = world.LoadError(R"({"objects": [
    {"name": "Good", "components": [{"type": "Target"}]},
    {"name": "Bad", "components": [{"type": "Sample", "count": "x"}]}]})");
  ASSERT_FALSE(error.empty());
  world.Frames(1);
  for (GameObject* o : world.engine().objects()) EXPECT_EQ(o, nullptr);
}

}  // namespace
}  // namespace engine::test
