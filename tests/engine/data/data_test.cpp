/*
 * Loads scenes and templates written as JSON text and checks what comes out: live objects with
 * their fields filled in, or one message that names the place of the error. The components
 * describe their fields, rules and actions to the Registry; the fixture registers them, writes
 * templates to a temporary folder and points Assets at it, all before a test loads anything.
 * Scenes then reach types by registered name, objects by id and templates by path under the asset
 * root. A large table holds refused files, and the tests after it cover depth, size, edge values,
 * action calls and changes inside template copies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "tests/support/case_name.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// A record used as the element of a component's list. The rule and the State mark apply to the
// field named just before them: a scene may give name and price, with price 0 or more, but a file
// that gives claimed is refused.
struct Reward {
  std::string name;
  int price = 100;
  bool claimed = false;
  static void Describe(RecordBuilder<Reward>& r) {
    r.Field("name", &Reward::name)
        .Field("price", &Reward::price)
        .AtLeast(0)
        .Field("claimed", &Reward::claimed)
        .State();
  }
};

// A scene writes the mode as its integer: 1 loads as Racing, while 7 and -1 are refused with a
// message that lists 0 and 1.
enum class Mode { Idle = 0, Racing = 1 };

// The receiving end of the events: a scene calls these actions by the names given in Describe.
// Messages list the known actions in that order, so adding or moving one changes the text expected
// in the table below.
class Target : public Component {
 public:
  static void Describe(TypeBuilder<Target>& t) {
    t.Field("hits", &Target::hits)
        .Action("Hit", &Target::Hit)
        .Action("HitBy", &Target::HitBy)
        .Action("Rename", &Target::Rename)
        .Action("Score", &Target::Score);
  }
  // The cast comes before the product, so the fraction is lost first: 2.5 points 3 times add 2 * 3
  // = 6, not 7.
  void Score(float points, int times, std::string by) {
    hits += static_cast<int>(points) * times;
    gameObject()->SetName(by);
  }
  void Hit() { ++hits; }
  void HitBy(int n) { hits += n; }
  void Rename(std::string name) { gameObject()->SetName(name); }
  int hits = 0;
  // Not described to the registry, unlike hits, so no scene can set it; a value of 1 means Awake
  // ran once.
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class Sample : public Component {
 public:
  // Each rule binds to the field right before it: Positive to radius, AtLeast to copies and to
  // extent, Between to share, State to passes. On a vector or a list the rule holds for the
  // elements, so an extent of [1, -0.5, 1] fails on -0.5 and a share of [0.5, 1.5] on 1.5. The
  // order of the fields shows in the list of known fields that answers an unknown name.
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
        .Field("clicked", &Sample::clicked)
        .Field("radius", &Sample::radius)
        .Positive()
        .Field("copies", &Sample::copies)
        .AtLeast(0)
        .Field("extent", &Sample::extent)
        .AtLeast(0)
        .Field("share", &Sample::share)
        .Between(0, 1)
        .Field("passes", &Sample::passes)
        .State();
  }
  // These initial values are also the defaults the registry reports, such as "7" for count and
  // "1.5" for speed, so changing one means changing the tests that expect its text.
  int count = 7;
  float speed = 1.5f;
  bool on = false;
  std::string label = "none";
  Vec3 offset{0.0f};
  Color tint{1.0f};
  Quat turn{1, 0, 0, 0};
  // A scene fills these four from text: "#t" gives other the object and pivot that object's node,
  // "#t/Target" gives target the component, and "tpl:" with a path gives spawn the template. They
  // stay null when the scene leaves them out.
  GameObject* other = nullptr;
  Target* target = nullptr;
  Node* pivot = nullptr;
  Prefab* spawn = nullptr;
  std::vector<int> levels;
  std::vector<Reward> rewards;
  Mode mode = Mode::Idle;
  AnimationCurve curve;
  GameEvent clicked;
  float radius = 0.5f;
  int copies = 1;
  Vec3 extent{1.0f};
  std::vector<float> share;
  int passes = 0;
};

// A component that cannot work without at least one stop.
class Route : public Component {
 public:
  // The rule looks at the whole component, so it also catches a stops field that the scene never
  // mentions, which a check on the value being read would miss. The first argument picks the field
  // named in the message, Route.stops.
  static void Describe(TypeBuilder<Route>& t) {
    t.Field("stops", &Route::stops)
        .Require(
            "stops", [](const Route& r) { return !r.stops.empty(); }, "a route needs a stop");
  }
  std::vector<Vec3> stops;
};

class Data : public ::testing::Test {
 protected:
  // Runs before each test, after world is constructed. The types must be registered before a scene
  // names them, and the asset root set before a scene refers to a template. Each ofstream here is
  // a temporary, closed at the end of its statement, so the files are complete by then.
  void SetUp() override {
    Registry::Get().RegisterRecord<Reward>("Reward");
    Registry::Get().Register<Target>("Target");
    Registry::Get().Register<Sample>("Sample");
    Registry::Get().Register<Route>("Route");
    root = MakeTempDir("data");
    std::filesystem::create_directories(root + "/assets/templates");
    std::ofstream(root + "/assets/templates/gem.json")
        << R"({"object": {"name": "Gem", "components": [{"type": "Target"}]}})";
    // Its only child is the same template, so expanding it would have no end; the load has to
    // notice the repeat.
    std::ofstream(root + "/assets/templates/loop.json")
        << R"({"object": {"name": "Loop", "children": [{"template": "tpl:templates/loop.json"}]}})";
    // Two nested ids to reach from a scene: hip carries a tag and a Sample with count 2, while arm
    // has no component, so setting a field on arm's Sample must fail.
    std::ofstream(root + "/assets/templates/rig.json")
        << R"({"object": {"name": "Rig", "children": [
      {"id": "hip", "name": "Hip", "tag": "Hip", "components": [{"type": "Sample", "count": 2}],
       "children": [{"id": "arm", "name": "Arm"}]}]}})";
    // Lies beside the assets folder, not in it. The file exists, so "tpl:../secret.json" is
    // refused for where it leads and not because nothing is there.
    std::ofstream(root + "/secret.json") << R"({"object": {"name": "Secret"}})";
    // Each of these copies the next one twice: 2^21 objects in all.
    for (int i = 0; i < 20; ++i)
      std::ofstream(root + "/assets/templates/twice" + std::to_string(i) + ".json")
          << R"({"object": {"name": "T", "children": [{"template": "tpl:templates/twice)" << i + 1
          << R"(.json"}, {"template": "tpl:templates/twice)" << i + 1 << R"(.json"}]}})";
    // The leaf that ends the chain. Counting up from it, twice19 makes 1 + 2 * 1 = 3 objects,
    // twice18 makes 7 and twice0 makes 2,097,151, far beyond the 200000 allowed in one load.
    std::ofstream(root + "/assets/templates/twice20.json") << R"({"object": {"name": "Leaf"}})";
    Assets::SetRoot(root + "/assets");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  TestWorld world;
  std::string root;
};

TEST_F(Data, EveryKindOfFieldIsReadFromTheScene) {
  // The clicked calls cover the ways to pass arguments: arg for a single one, args for a list,
  // which may be empty, and neither for the plain Hit.
  auto roots = world.Load(R"({"objects": [
    {"id": "t", "name": "T", "components": [{"type": "Target"}]},
    {"id": "s", "name": "S", "components": [{"type": "Sample", "count": -3, "speed": 2,
      "on": true, "label": "hello", "offset": [1, 2, 3], "tint": "#FF000080", "turn": [0, 90, 0],
      "other": "#t", "target": "#t/Target", "pivot": "#t", "spawn": "tpl:templates/gem.json",
      "levels": [3, 1, 2], "rewards": [{"name": "hat", "price": 5}, {"name": "cap"}],
      "mode": 1, "curve": [[0, 0], [1, 10]],
      "clicked": [{"target": "#t/Target", "action": "Hit"},
                  {"target": "#t/Target", "action": "HitBy", "arg": 4},
                  {"target": "#t/Target", "action": "Rename", "arg": "Renamed"},
                  {"target": "#t/Target", "action": "HitBy", "args": [10]},
                  {"target": "#t/Target", "action": "Hit", "args": []},
                  {"target": "#t/Target", "action": "Score", "args": [2.5, 3, "Scorer"]}]}]}
  ]})");
  ASSERT_EQ(roots.size(), 2u);
  auto* s = roots[1]->GetComponent<Sample>();
  auto* t = roots[0]->GetComponent<Target>();
  EXPECT_EQ(s->count, -3);
  EXPECT_FLOAT_EQ(s->speed, 2.0f);
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->label, "hello");
  EXPECT_EQ(s->offset, Vec3(1, 2, 3));
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(s->tint.r, 1.0f);
  // The three numbers are angles in degrees: 90 about y takes forward to +x.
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
  // Hit gives 1, HitBy 4 and 10, the second Hit 1, and Score cuts 2.5 to 2 and takes it 3 times:
  // 22 in all. The name below tells the order, as Score's new name must replace the one Rename
  // set.
  EXPECT_EQ(t->hits, 1 + 4 + 10 + 1 + 2 * 3) << "each call runs once, with its arguments in order";
  EXPECT_EQ(roots[0]->name(), "Scorer");
  EXPECT_EQ(t->awakes, 1);
}

TEST_F(Data, FieldsMissingFromTheFileKeepTheirConstructionDefaults) {
  auto roots = world.Load(R"({"objects": [{"name": "S", "components": [{"type": "Sample"}]}]})");
  auto* s = roots[0]->GetComponent<Sample>();
  EXPECT_EQ(s->count, 7);
  EXPECT_EQ(s->label, "none");
  const ComponentType* type = Registry::Get().Find("Sample");
  ASSERT_NE(type, nullptr);
  // The registry holds defaults as text in the notation of a scene file, so the label comes with
  // its quotes while the numbers stand bare.
  EXPECT_EQ(type->FindField("count")->defaultText, "7");
  EXPECT_EQ(type->FindField("speed")->defaultText, "1.5");
  EXPECT_EQ(type->FindField("label")->defaultText, "\"none\"");
}

// One row of the table below. It holds bare pointers, so the texts have to outlive the test run,
// as string literals do.
struct BadFile {
  const char* what;
  const char* scene;
  const char* message;  // the message must contain this
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

// Data is already a Test, so only the parameter interface is added; TestWithParam would bring in a
// second Test base.
class BadScene : public Data, public ::testing::WithParamInterface<BadFile> {};

// Each row passes three checks: the message contains the expected part, it begins with test-scene,
// and after one more frame the object list is as long as before the load. The part may stand
// anywhere in the message, so a row can give just the piece that matters to it.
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

// A message traces the path to the error: objects joined by slashes, then the component and field,
// then an index, as in Root/Kid or Sample.levels[1]. A dot, as in A.hip, leads to an object inside
// a template copy. The number rows fail at different stages: 1e39 fits a double but not a float,
// which ends near 3.4e38, so the field is named, while 1e400 fits neither, so parsing stops and no
// object is named. 4294967295 would become -1 if it were simply cut to 32 bits.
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
            "Rename, Score)"},
        BadFile{
            "action argument of the wrong type",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "HitBy", "arg": "four"}]}]}]})",
            "Sample.clicked[0]: expected an integer, found a text"},
        BadFile{
            "too few action arguments",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "Score", "args": [1, 2]}]}]}]})",
            "T: Sample.clicked[0].args: Target.Score takes a number, an integer, a text, found a "
            "list of 2"},
        BadFile{
            "an action argument of the wrong kind in the list",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "Score", "args": [1, 2.5, "x"]}]}]}]})",
            "T: Sample.clicked[0].args[1]: expected an integer, found a number with a fraction"},
        BadFile{
            "one argument for an action of several",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "Score", "arg": 1}]}]}]})",
            "Sample.clicked[0]: Target.Score takes a number, an integer, a text: give them as a "
            "list"},
        BadFile{
            "both arg and args",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "HitBy", "arg": 1, "args": [1]}]}]}]})",
            "Sample.clicked[0]: a call gives \"arg\" or \"args\", not both"},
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
        BadFile{"not a scene", R"([1, 2])", "a scene file is {\"objects\": [...]}"},
        BadFile{"templates that copy each other into millions of objects",
                R"({"objects": [{"name": "A", "template": "tpl:templates/twice0.json"}]})",
                "would make more than 200000 objects (templates included)"},
        // Numbers the engine cannot hold, or that the field's own rule refuses.
        BadFile{
            "a float beyond the float range",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "speed": 1e39}]}]})",
            "test-scene: A: Sample.speed: the number 1e+39 is out of range of a float"},
        BadFile{
            "a number beyond the double range",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "speed": 1e400}]}]})",
            "test-scene: number overflow parsing '1e400'"},
        BadFile{
            "a vector element beyond the float range",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [0, -1e39, 0]}]}]})",
            "test-scene: A: Sample.offset: the number -1e+39 is out of range of a float"},
        BadFile{"a placement beyond the float range",
                R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
                "test-scene: A: position: the number 1e+39 is out of range of a float"},
        BadFile{
            "a curve key beyond the float range",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "curve": [[0, 0], [1, 1e39]]}]}]})",
            "test-scene: A: Sample.curve: the number 1e+39 is out of range of a float"},
        BadFile{
            "an action argument beyond the float range",
            R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Target"}, {"type": "Sample", "clicked": [{"target": "#t/Target", "action": "Score", "args": [1e39, 1, "x"]}]}]}]})",
            "Sample.clicked[0].args[0]: the number 1e+39 is out of range of a float"},
        BadFile{
            "a 64-bit unsigned integer in an int field",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 18446744073709551615}]}]})",
            "test-scene: A: Sample.count: the integer 18446744073709551615 is out of range "
            "-2147483648..2147483647"},
        BadFile{
            "an integer written as a huge float",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 1e30}]}]})",
            "test-scene: A: Sample.count: the integer 1e+30 is out of range"},
        BadFile{
            "an int beyond 32 bits",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 4294967295}]}]})",
            "Sample.count: the integer 4294967295 is out of range"},
        BadFile{
            "an enum value it does not have",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mode": 7}]}]})",
            "test-scene: A: Sample.mode: the integer 7 is not one of this field's values (0, 1)"},
        BadFile{"a negative enum value",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mode": -1}]}]})",
                "Sample.mode: the integer -1 is not one of this field's values (0, 1)"},
        BadFile{"a zero radius",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "radius": 0}]}]})",
                "test-scene: A: Sample.radius: the value 0 must be more than 0"},
        BadFile{"a negative count",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "copies": -2}]}]})",
                "test-scene: A: Sample.copies: the value -2 must be at least 0"},
        BadFile{
            "a negative size",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "extent": [1, -0.5, 1]}]}]})",
            "test-scene: A: Sample.extent: the value -0.5 must be at least 0"},
        BadFile{
            "a list element outside its range",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "share": [0.5, 1.5]}]}]})",
            "test-scene: A: Sample.share: the value 1.5 must be from 0 to 1"},
        BadFile{
            "a record field outside its range",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "rewards": [{"price": -5}]}]}]})",
            "test-scene: A: Sample.rewards[0].price: the value -5 must be at least 0"},
        BadFile{"a run-time state field",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "passes": 3}]}]})",
                "test-scene: A: Sample.passes: this field is run-time state, set by the game as "
                "it runs; a scene file cannot set it"},
        BadFile{
            "a run-time state field of a record",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "rewards": [{"claimed": true}]}]}]})",
            "test-scene: A: Sample.rewards[0].claimed: this field is run-time state"},
        BadFile{
            "a run-time state field set inside a template's copy",
            R"({"objects": [{"name": "A", "template": "tpl:templates/rig.json", "inner": {"hip": {"set": {"Sample": {"passes": 1}}}}}]})",
            "Sample.passes: this field is run-time state"},
        BadFile{
            "a negative scale",
            R"({"objects": [{"name": "Root", "children": [{"name": "A", "scale": [1, -1, 1]}]}]})",
            "test-scene: Root/A: scale: the value -1 must be at least 0"},
        BadFile{"a rotation quaternion of length zero",
                R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})",
                "test-scene: A: rotation: a rotation quaternion [x, y, z, w] needs a length that "
                "is not zero"}),
    ::engine::test::PrintedName());

// A chain of objects nested `depth` deep, with a component on the deepest one.
std::string DeepScene(int depth, const std::string& lastComponent) {
  std::string s = R"({"objects": [)";
  // Each pass leaves an object and its children list open, so the next loop has as many pairs to
  // close. Only the last object gets the component. The names repeat from n0 to n9, so the object
  // at index 9999 is n9, which lets the expected paths be worked out by hand.
  for (int i = 0; i < depth; ++i)
    s += R"({"name": "n)" + std::to_string(i % 10) + R"(", )" +
         (i == depth - 1 ? R"("components": [)" + lastComponent + "], " : std::string()) +
         R"("children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

TEST_F(Data, ATreeTenThousandDeepLoadsAndAProblemAtItsBottomNamesTheEndsOfItsPath) {
  auto roots = world.Load(DeepScene(10000, R"({"type": "Sample", "count": 3})"));
  ASSERT_EQ(roots.size(), 1u);
  size_t live = 0;
  // The list can hold empty slots, so the live objects are counted and not its size.
  for (GameObject* o : world.engine().objects()) live += o != nullptr;
  EXPECT_EQ(live, 10000u);
  Destroy(roots[0]);
  world.Frames(1);

  const std::string error =
      world.LoadError(DeepScene(10000, R"({"type": "Sample", "count": "x"})"));
  // A long path keeps its first eight and last eight names: 10000 - 16 = 9984 are left out, and
  // the last eight have the indexes 9992 to 9999, which are n2 to n9.
  EXPECT_EQ(error,
            "test-scene: n0/n1/n2/n3/n4/n5/n6/n7/... (9984 more)/n2/n3/n4/n5/n6/n7/n8/n9: "
            "Sample.count: expected an integer, found a text");
  // One level more: 10001 - 16 = 9985 are left out, and the refused object is one of the last
  // eight, shown as ? in place of a name.
  EXPECT_NE(world.LoadError(DeepScene(10001, R"({"type": "Sample"})"))
                .find("... (9985 more)/n3/n4/n5/n6/n7/n8/n9/?: objects nest more than 10000 deep"),
            std::string::npos)
      << "deeper than the stack can safely hold is refused";
}

// A name from the file is quoted short, and no character of it can start a line of its own.
TEST_F(Data, AHugeNameInAMessageIsCutAndItsControlCharactersEscaped) {
  // Escaped as JSON: the name holds an escape character and a line break.
  const std::string name = "Crate\\u001b[2J\\nforged: line" + std::string(1 << 20, 'x');
  const std::string error = world.LoadError(R"({"objects": [{"name": ")" + name +
                                            R"(", "components": [{"type": "No\nSuchType"}]}]})");
  // The cut counts the bytes of the name itself, not of its escaped form. Crate, the escape
  // character, [2J, the line break and "forged: line" take 5 + 1 + 3 + 1 + 12 = 22 bytes, which
  // leaves 58 of the 80 for x. The whole name is 1048576 + 22 = 1048598 bytes.
  EXPECT_EQ(error, "test-scene: Crate\\x1b[2J\\nforged: line" + std::string(58, 'x') +
                       "... (1048598 bytes): components[0]: unknown component type "
                       "\"No\\nSuchType\"");
}

TEST_F(Data, ATemplateIsCheckedOnItsOwnSoThatOneCopyOfABigTemplateStillLoads) {
  // 150,000 objects: checking the template and then copying it makes 300,000, but the load
  // itself makes only the copy.
  {
    // Closed at the end of this block, so the whole file is written out before Load reads it.
    std::ofstream big(root + "/assets/templates/big.json");
    big << R"({"object": {"name": "Big", "children": [)";
    for (int i = 0; i < 149999; ++i) big << (i ? "," : "") << R"({"name": "b"})";
    big << "]}}";
  }
  auto roots = world.Load(R"({"objects": [{"name": "A", "template": "tpl:templates/big.json"}]})");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->node().childCount(), 149999);
  // Together the copies make 300000 objects, over the limit of 200000. The first one still fits,
  // so the message names B.
  EXPECT_NE(world
                .LoadError(R"({"objects": [{"name": "A", "template": "tpl:templates/big.json"},
                                            {"name": "B", "template": "tpl:templates/big.json"}]})")
                .find("test-scene: B: template: templates/big.json"),
            std::string::npos)
      << "two copies are too many for one load";
}

TEST_F(Data, NumbersAtTheEdgeOfTheirRulesLoad) {
  // These are the allowed ends of rules that the table breaks: 3.4e38 is just under the largest
  // float, -2147483648 is the smallest int, and 0 passes wherever the rule says at least 0. The
  // radius must be more than 0, so it gets 1e-6. Between includes both of its ends, so share takes
  // 0 and 1.
  auto roots = world.Load(R"({"objects": [{"name": "A", "scale": [0, 1, 1], "components": [
    {"type": "Sample", "speed": 3.4e38, "count": -2147483648, "mode": 0, "radius": 1e-6,
     "copies": 0, "extent": [0, 0, 0], "share": [0, 1], "rewards": [{"price": 0}]}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* s = roots[0]->GetComponent<Sample>();
  EXPECT_FLOAT_EQ(s->speed, 3.4e38f);
  EXPECT_EQ(s->count, INT32_MIN);
  EXPECT_EQ(s->copies, 0);
  EXPECT_NE(Registry::Get().Describe().find("field radius: float = 0.5 (more than 0)"),
            std::string::npos)
      << "the type listing shows each field's rule";
  EXPECT_NE(Registry::Get().Describe().find("state passes: int = 0"), std::string::npos)
      << "the type listing shows run-time state apart from tuning";
}

TEST_F(Data, CodeCallsAnActionWithItsArgumentsCheckedInNumberAndKind) {
  auto roots = world.Load(R"({"objects": [{"name": "T", "components": [{"type": "Target"}]}]})");
  Component& t = *roots[0]->GetComponent<Target>();
  std::string error;
  EXPECT_TRUE(Registry::CallActionWithArgs(t, "Score", {2.0f, 2, std::string("By")}, &error))
      << error;
  EXPECT_EQ(roots[0]->GetComponent<Target>()->hits, 4);
  EXPECT_FALSE(Registry::CallActionWithArgs(t, "Score", {2.0f, 2}, &error));
  EXPECT_EQ(error, "Target.Score takes a number, an integer, a text");
  // Only the first argument differs in kind from the call that worked: 2 is an int, not a float,
  // and is refused. Code has to pass the exact kind, while a scene file may write 1 where a number
  // is asked.
  EXPECT_FALSE(Registry::CallActionWithArgs(t, "Score", {2, 2, std::string("By")}, &error));
  EXPECT_FALSE(Registry::CallAction(t, "Score", ActionArg(2.0f), &error));
  EXPECT_TRUE(Registry::CallAction(t, "HitBy", ActionArg(3), &error)) << error;
  EXPECT_TRUE(Registry::CallAction(t, "Hit", ActionArg(3), &error))
      << "an action of no argument ignores one";
  // Score gave 4, HitBy 3 and Hit 1; the refused calls added nothing.
  EXPECT_EQ(roots[0]->GetComponent<Target>()->hits, 8);
  EXPECT_NE(Registry::Get().Describe().find("action Score(a number, an integer, a text)"),
            std::string::npos);
}

// Two copies of one template, each changed inside on its own: a tag taken off, a component and a
// child added to an inner object, reached from the scene as ID.INNER_ID.
TEST_F(Data, AnInstanceChangesTheObjectsInsideItsCopy) {
  // Only a gets an inner block; b stays plain for comparison. In the block, components adds a new
  // component, while set changes fields of one the template already has, and an empty tag takes
  // the tag off.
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
  // The reference "#a.hip/Target" reaches the component that the scene itself added to this copy;
  // the template's hip has none.
  EXPECT_EQ(GameObject::Find("User")->GetComponent<Sample>()->target, hipA->GetComponent<Target>());
  EXPECT_NE(hipA->node().GetChild(0)->Find("Glove"), nullptr);
  GameObject* hipB = b->node().GetChild(0)->gameObject();
  EXPECT_EQ(hipB->tag(), "Hip") << "the other copy keeps the template as it is";
  EXPECT_EQ(hipB->GetComponent<Target>(), nullptr);
  // 1.5 is Sample's own default: rig.json gives no speed, and the 4.5 set inside A did not reach
  // the other copy.
  EXPECT_FLOAT_EQ(hipB->GetComponent<Sample>()->speed, 1.5f);
}

TEST_F(Data, ABadSceneFileRunsNoAwake) {
  // Good is valid and stands before Bad, so the file is wrong only after a sound object. It is
  // refused whole all the same, and no entry in the object list may hold an object afterwards.
  const std::string error = world.LoadError(R"({"objects": [
    {"name": "Good", "components": [{"type": "Target"}]},
    {"name": "Bad", "components": [{"type": "Sample", "count": "x"}]}]})");
  ASSERT_FALSE(error.empty());
  world.Frames(1);
  for (GameObject* o : world.engine().objects()) EXPECT_EQ(o, nullptr);
}

}  // namespace
}  // namespace engine::test
