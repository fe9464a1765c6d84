// The scenery that dresses a level: backgrounds (and the L key that cycles them) and the
// randomizers, each drawing from the game's one random sequence, or seeded by the level so that
// every play of a level looks the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/camera/background.h"
#include "game/dev/run_setup.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

using engine::Color;

// Three backgrounds, each with its own scenery, fog and two-colour sky, and the camera whose
// sky gradient receives the sky.
std::string BackgroundScene(const std::string& backgroundFields) {
  // `backgroundFields` is spliced between two commas, so it must hold at least one JSON field and
  // neither start nor end with a comma, as in "bgIndex": 0. All three Env objects start active, so
  // a set-up that is shown must also switch the other two off.
  return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [
    {"type": "Camera"}, {"type": "SkyGradient"}, {"type": "CameraController"}]},
  {"id": "env0", "name": "Env0"}, {"id": "env1", "name": "Env1"}, {"id": "env2", "name": "Env2"},
  {"name": "Background", "components": [{"type": "Background", )" +
         backgroundFields + R"(, "backgrounds": [
    {"environment": "#env0", "enableFog": true, "fogColor": [1, 0, 0, 1], "fogStart": 10,
     "fogEnd": 100, "backgroundColor": [[0, 0, 1, 1], [1, 1, 1, 1]]},
    {"environment": "#env1", "enableFog": false, "fogColor": [0, 1, 0, 1], "fogStart": 20,
     "fogEnd": 200, "backgroundColor": [[0, 0, 0, 1], [0.5, 0.5, 0.5, 1]]},
    {"environment": "#env2", "enableFog": true, "fogColor": [0, 0, 1, 1], "fogStart": 30,
     "fogEnd": 300, "backgroundColor": [[1, 0.5, 0, 1], [1, 1, 0, 1]]}]}]}
]})";
}

// The expected result of one entry of the scene's "backgrounds" list. The environment is left out
// because ExpectShowing derives its name from the index.
struct BackgroundLook {
  bool fog;
  Color fogColor;
  float fogStart;
  float fogEnd;
  std::vector<Color> sky;
};

// Copies the values in BackgroundScene in the same order, so the two must be edited together. The
// fog colour and distances differ in every entry, which exposes a set-up that was only partly
// applied.
const BackgroundLook kLooks[] = {
    {true, {1, 0, 0, 1}, 10, 100, {{0, 0, 1, 1}, {1, 1, 1, 1}}},
    {false, {0, 1, 0, 1}, 20, 200, {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}}},
    {true, {0, 0, 1, 1}, 30, 300, {{1, 0.5f, 0, 1}, {1, 1, 0, 1}}},
};

// Checks a whole set-up: one environment on and the other two off, the global fog settings, and
// the sky on the camera. `index` must be 0 to 2, and a frame must have run since the load or key
// press being checked.
void ExpectShowing(GameWorld& game, int index) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(game.Find("Env" + std::to_string(i))->activeSelf(), i == index) << "Env" << i;
  const BackgroundLook& look = kLooks[index];
  EXPECT_EQ(engine::RenderSettings::fog(), look.fog);
  EXPECT_EQ(engine::RenderSettings::fogColor(), look.fogColor) << "set even with the fog off";
  EXPECT_EQ(engine::RenderSettings::fogStart(), look.fogStart);
  EXPECT_EQ(engine::RenderSettings::fogEnd(), look.fogEnd);
  EXPECT_EQ(game.FindComponent<engine::SkyGradient>("Camera")->colors(), look.sky);
}

// The L key is a developer shortcut: these tests turn the switch on.
void PressL() {
  engine::Input::SetDeveloperShortcuts(true);
  // Queued events take effect when the next frame runs, so the caller must follow this with
  // Frames. Both events land in that one frame, so the press has to be noticed even though the key
  // is already up again.
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::L));
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::L));
}

// Index 1 is used because a component that ignored the field and showed the first entry would pass
// with 0.
TEST(Background, TheSceneChosenSetUpIsLoadedWhenNotRandomized) {
  GameWorld game;
  game.Load(BackgroundScene(R"("bgIndex": 1, "randomizeBG": false)"));
  game.Frames(1);
  ExpectShowing(game, 1);
}

TEST(Background, TheLKeyCyclesThroughEverySetUpAndBackToTheFirst) {
  GameWorld game;
  game.Load(BackgroundScene(R"("bgIndex": 0)"));
  game.Frames(1);
  ExpectShowing(game, 0);
  // Starting from 0, the third press must wrap: 0 to 1, 1 to 2, then 2 back to 0. GetBGIndex is
  // checked as well, so the reported index cannot drift from what is on screen.
  for (int expected : {1, 2, 0}) {
    PressL();  // down and up within one frame
    game.Frames(1);
    ExpectShowing(game, expected);
    EXPECT_EQ(game.FindComponent<Background>("Background")->GetBGIndex(), expected);
  }
}

// Queues the same events as PressL but leaves the switch alone, so it depends on shortcuts being
// off in a new GameWorld, even after an earlier test turned them on.
TEST(Background, ThePlayersLKeyDoesNothingWithoutTheDeveloperSwitch) {
  GameWorld game;
  game.Load(BackgroundScene(R"("bgIndex": 0)"));
  game.Frames(1);
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::L));
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::L));
  game.Frames(1);
  ExpectShowing(game, 0);
}

TEST(Background, HoldingLStepsOnceAndTheKeyWorksWhileTimeIsFrozen) {
  GameWorld game;
  game.Load(BackgroundScene(R"("bgIndex": 0)"));
  game.Frames(1);
  // Frozen only after the first frame, so the starting set-up is already in place and the key
  // press alone is tested under a time scale of 0.
  game.engine().SetTimeScale(0.0f);
  engine::Input::SetDeveloperShortcuts(true);
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::L));
  // The frame count matters. If a held key stepped on every frame, five steps from 0 would end on
  // set-up 2 and fail, whereas four would end on 1 and look correct.
  game.Frames(5);
  ExpectShowing(game, 1);
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::L));
  game.Frames(1);
  ExpectShowing(game, 1);
}

TEST(Background, ARandomSetUpIsDrawnFromTheSharedSequence) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    engine::Random::Seed(seed);
    // Predicts the draw by making the same call on the same seed. The result indexes kLooks, so
    // this integer range has to exclude its upper bound and give 0, 1 or 2.
    const int expected = engine::Random::Range(0, 3);
    GameWorld game;
    game.Load(BackgroundScene(R"("bgIndex": 0, "randomizeBG": true)"));
    // Seeded again because the prediction used up a number, and building the world may use more.
    // The background's draw must be the first one made in the frame that follows.
    engine::Random::Seed(seed);
    game.Frames(1);
    ExpectShowing(game, expected);
  }
}

TEST(Background, AnEmptyListChangesNothingAndSaysWhy) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Background", "components": [
    {"type": "Background", "randomizeBG": true, "backgrounds": []}]}]})");
  game.Frames(1);
  PressL();
  game.Frames(1);
  EXPECT_FALSE(engine::RenderSettings::fog());
  // The same text is expected twice, so the key press must still report index 0: with nothing to
  // cycle through, the index does not advance.
  EXPECT_EQ(engine::Debug::CountCaptured(
                "game: Background on Background: no set-up 0 (the list holds 0)"),
            2)
      << "at start and on the key";
}

TEST(RandomizeBackgroundElements, EachChildIsShiftedTurnedAndStretchedInDrawOrder) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Props", "components": [{"type": "RandomizeBackgroundElements",
      "minScale": 0.5, "maxScale": 3, "minNoiseX": -2, "maxNoiseX": 2, "minNoiseY": 0,
      "maxNoiseY": 1, "minNoiseZ": -5, "maxNoiseZ": 5}],
    "children": [
      {"name": "Tree", "position": [1, 0, 10], "scale": [1, 4, 1]},
      {"name": "Rock", "position": [-3, 0, 20], "scale": [2, 0.5, 2],
       "children": [{"name": "Moss"}]}]}]})");
  // Seeding after the load makes the component's draws the first of the sequence. The second
  // Seed(77) below rewinds it, so that the test can replay them.
  engine::Random::Seed(77);
  game.Frames(1);

  engine::Random::Seed(77);
  struct Start {
    const char* name;
    engine::Vec3 position;
    float yScale;
  };
  // Must list the children in scene order, because both share one sequence: Tree uses the first
  // six numbers and Rock the next six.
  for (const Start& s : {Start{"Tree", {1, 0, 10}, 4.0f}, Start{"Rock", {-3, 0, 20}, 0.5f}}) {
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open. Drawing inside the Vec3 constructor could swap the axes. The order is shift
    // x, y, z, then the angle, then scale x and z.
    const float dx = engine::Random::Range(-2.0f, 2.0f);
    const float dy = engine::Random::Range(0.0f, 1.0f);
    const float dz = engine::Random::Range(-5.0f, 5.0f);
    const float angle = engine::Random::Range(0.0f, 360.0f);
    const float sx = engine::Random::Range(0.5f, 3.0f);
    const float sz = engine::Random::Range(0.5f, 3.0f);
    const engine::Node& child = game.Find(s.name)->node();
    EXPECT_EQ(child.position(), s.position + engine::Vec3(dx, dy, dz)) << s.name;
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::fabs(glm::dot(child.rotation(), engine::EulerDegrees({0, angle, 0}))), 1.0f,
                1e-6f)
        << s.name;
    // The drawn x and z scales replace the old ones instead of multiplying them: Rock starts at 2
    // in both and must end at exactly sx and sz. The y scale keeps its scene value.
    EXPECT_EQ(child.localScale(), engine::Vec3(sx, s.yScale, sz)) << s.name;
    EXPECT_NE(sx, sz) << "x and z are drawn apart";
  }
  EXPECT_EQ(game.Find("Moss")->node().localScale(), engine::Vec3(1.0f)) << "direct children only";
}

// Two objects drawn with the ground material and one with the sky material, the level manager
// with a chosen level, and a RandomizeColors placed before the level manager in the file.
std::string ColorScene(const std::string& suffix, int level, const std::string& extra = "") {
  // `suffix` completes the material names, which must be registered before the scene loads.
  // `extra` follows the palette array directly, so when it is not empty it must begin with a
  // comma.
  return R"({"objects": [
  {"name": "Colors", "components": [{"type": "RandomizeColors", "mat1": "mat:test/ground)" +
         suffix + R"(", "mat2": "mat:test/sky)" + suffix + R"(", "colorPallets": [
      {"mat1": [1, 0, 0, 1], "mat2": [0, 1, 0, 1]},
      {"mat1": [0, 0, 1, 1], "mat2": [1, 1, 0, 1]},
      {"mat1": [1, 1, 1, 1], "mat2": [0, 0, 0, 1]}])" +
         extra + R"(}]},
  {"name": "Managers", "components": [{"type": "LevelManager", "testing": true,
    "testLevel": )" +
         std::to_string(level) + R"(}]},
  {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "Box",
    "material": "mat:test/ground)" +
         suffix + R"("}]},
  {"name": "Hill", "components": [{"type": "MeshRenderer", "mesh": "Sphere",
    "material": "mat:test/ground)" +
         suffix + R"("}]}
]})";
}

TEST(RandomizeColors, ThePaletteFollowsTheLevelIndexModuloThePalettes) {
  struct Case {
    int level;
    int pallet;
  };
  // These repeat the "colorPallets" of ColorScene in order, split into first and second material.
  const Color kMat1[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  const Color kMat2[] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}};
  int run = 0;
  // With three palettes, levels 0, 3 and 6 all give palette 0, level 1 gives 1, and level 5 gives
  // 5 % 3 = 2.
  for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{6, 0}, Case{1, 1}, Case{5, 2}}) {
    // Each case gets its own material names, so a colour written during an earlier case cannot be
    // mistaken for this one's result.
    const std::string suffix = std::to_string(run++);
    GameWorld game;
    engine::Assets::Put("mat:test/ground" + suffix, std::make_unique<engine::Material>());
    engine::Assets::Put("mat:test/sky" + suffix, std::make_unique<engine::Material>());
    game.Load(ColorScene(suffix, c.level));
    game.Frames(1);
    for (const char* user : {"Road", "Hill"})
      EXPECT_EQ(game.FindComponent<engine::MeshRenderer>(user)->material()->color(),
                kMat1[c.pallet])
          << "level " << c.level << ", " << user;
    // Neither renderer draws with the second material, so it is fetched from the asset store. Put
    // takes the name with its "mat:" prefix, while the typed Get takes it without.
    std::string error;
    EXPECT_EQ(engine::Assets::Get<engine::Material>("test/sky" + suffix, error)->color(),
              kMat2[c.pallet])
        << "level " << c.level;
  }
}

// Level 1 alone would pick the blue palette, so white on the road proves that index 2 was used
// instead.
TEST(RandomizeColors, ATestPaletteOverridesTheLevel) {
  GameWorld game;
  engine::Assets::Put("mat:test/groundT", std::make_unique<engine::Material>());
  engine::Assets::Put("mat:test/skyT", std::make_unique<engine::Material>());
  game.Load(ColorScene("T", 1, R"(, "testGroundColor": true, "groundColorPalletIndex": 2)"));
  game.Frames(1);
  EXPECT_EQ(game.FindComponent<engine::MeshRenderer>("Road")->material()->color(),
            Color(1, 1, 1, 1));
}

TEST(RandomizeColors, AnEmptyPaletteListLeavesTheMaterialsAndSaysSo) {
  GameWorld game;
  engine::Assets::Put("mat:test/groundE", std::make_unique<engine::Material>(Color(0.3f)));
  game.Load(R"({"objects": [{"name": "Colors", "components": [{"type": "RandomizeColors",
    "mat1": "mat:test/groundE", "colorPallets": []}]},
    {"name": "Road", "components": [{"type": "MeshRenderer", "material": "mat:test/groundE"}]}]})");
  game.Frames(1);
  EXPECT_EQ(game.FindComponent<engine::MeshRenderer>("Road")->material()->color(), Color(0.3f));
  EXPECT_EQ(engine::Debug::CountCaptured(
                "game: RandomizeColors on Colors: the list of palettes is empty"),
            1);
}

// Both members start inactive, so the component has to switch its pick on; leaving things alone
// would fail. With one candidate, the seed cannot change the result.
TEST(RandomizeEnableObject, AOneMemberGroupAlwaysShowsThatMember) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    GameWorld game;
    engine::Random::Seed(seed);
    game.Load(R"({"objects": [
      {"name": "Group", "components": [{"type": "RandomizeEnableObject",
        "randomizeChildObjects": true}], "children": [{"name": "Only", "active": false}]},
      {"id": "single", "name": "Single", "active": false},
      {"name": "List", "components": [{"type": "RandomizeEnableObject",
        "listOfObjects": ["#single"]}]}]})");
    game.Frames(1);
    EXPECT_TRUE(game.Find("Only")->activeSelf());
    EXPECT_TRUE(game.Find("Single")->activeSelf());
  }
}

TEST(RandomizeEnableObject, ShowsExactlyTheDrawnChildOrListedObject) {
  const std::string scene = R"({"objects": [
      {"name": "Group", "components": [{"type": "RandomizeEnableObject",
        "randomizeChildObjects": true}],
       "children": [{"name": "C0"}, {"name": "C1"}, {"name": "C2", "active": false}]},
      {"id": "l0", "name": "L0"}, {"id": "l1", "name": "L1", "active": false}, {"id": "l2", "name": "L2"},
      {"name": "List", "components": [{"type": "RandomizeEnableObject",
        "listOfObjects": ["#l0", "#l1", "#l2"]}]}]})";
  for (uint64_t seed : {11u, 12u, 13u, 14u}) {
    engine::Random::Seed(seed);
    // Two draws in the order the objects stand in the scene, Group and then List. Swapping those
    // objects, or adding another user of random numbers before them, would break the prediction.
    const int child = engine::Random::Range(0, 3);
    const int listed = engine::Random::Range(0, 3);
    GameWorld game;
    game.Load(scene);
    engine::Random::Seed(seed);
    game.Frames(1);
    // The starting states are mixed, so the pick must be switched on and the rest off. If C2 is
    // drawn, for example, it has to be enabled while C0 and C1 are disabled.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(game.Find("C" + std::to_string(i))->activeSelf(), i == child) << seed;
      EXPECT_EQ(game.Find("L" + std::to_string(i))->activeSelf(), i == listed) << seed;
    }
  }
}

// Covers both ways of having no candidates: an explicit empty list, and child mode on an object
// without children.
TEST(RandomizeEnableObject, AnEmptyListLeavesEveryObjectAsTheSceneSetIt) {
  GameWorld game;
  game.Load(R"({"objects": [
      {"name": "On"}, {"name": "Off", "active": false},
      {"name": "List", "components": [{"type": "RandomizeEnableObject", "listOfObjects": []}]},
      {"name": "Empty", "components": [{"type": "RandomizeEnableObject",
        "randomizeChildObjects": true}]}]})");
  game.Frames(1);
  EXPECT_TRUE(game.Find("On")->activeSelf());
  EXPECT_FALSE(game.Find("Off")->activeSelf());
}

TEST(RandomizeSprite, WithAnImageAndASpriteDrawerOnlyTheImageChanges) {
  GameWorld game;
  game.PutSprite("a");
  game.PutSprite("b");
  game.PutSprite("old");
  game.Load(R"({"objects": [
    {"name": "Both", "components": [{"type": "Image"}, {"type": "SpriteRenderer",
      "sprite": "sprite:old"}, {"type": "RandomizeSprite", "spriteList": ["sprite:a", "sprite:b"]}]},
    {"name": "Drawer", "components": [{"type": "SpriteRenderer", "sprite": "sprite:old"},
      {"type": "RandomizeSprite", "spriteList": ["sprite:a"]}]}]})");
  // No frame has run yet, so the sprites must already have been assigned during the load.
  std::string error;
  engine::Sprite* a = engine::Assets::Get<engine::Sprite>("a", error);
  engine::Sprite* b = engine::Assets::Get<engine::Sprite>("b", error);
  engine::Sprite* old = engine::Assets::Get<engine::Sprite>("old", error);
  engine::Sprite* shown = game.FindComponent<engine::Image>("Both")->sprite();
  // The random sequence is not seeded here, so either list entry is accepted.
  EXPECT_TRUE(shown == a || shown == b);
  EXPECT_EQ(game.FindComponent<engine::SpriteRenderer>("Both")->sprite(), old);
  EXPECT_EQ(game.FindComponent<engine::SpriteRenderer>("Drawer")->sprite(), a)
      << "without an image the drawer gets the sprite, at creation";
}

TEST(RandomizeXPosition, MovesOnlySidewaysWithinItsRange) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    GameWorld game;
    engine::Random::Seed(seed);
    game.Load(R"({"objects": [{"name": "Parent", "position": [10, 0, 0], "children": [
      {"name": "Prop", "position": [0, 2, 7],
       "components": [{"type": "RandomizeXPosition", "maxX": 3, "minX": -1}]}]}]})");
    game.Frames(1);
    // The parent stands at x = 10, which tells world from local placement: a range applied locally
    // would put the prop between 9 and 13, outside the -1 to 3 checked here.
    const engine::Vec3 p = game.Find("Prop")->node().position();
    EXPECT_GE(p.x, -1.0f) << "a world x";
    EXPECT_LE(p.x, 3.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 7.0f);
  }
}

// What a player sees of a level's scenery: the set-up shown, the scenery colour, the landmark and
// where the props and the blimp stand.
struct LevelLook {
  std::string environment;
  Color scenery;
  std::string landmark;
  std::vector<engine::Vec3> props;
  float blimpX = 0.0f;
  // Compares every member, with floats matched exactly, so a retry has to reproduce the positions
  // and the colour to the last bit.
  bool operator==(const LevelLook&) const = default;
};

LevelLook LookOfLevel(int level, uint64_t sharedSeed) {
  GameWorld game;
  engine::Random::Seed(sharedSeed);
  // The level is chosen before the scene loads, so that it is already set when the scene's
  // components start.
  ChooseLevel(level);
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  game.Frames(2);
  LevelLook look;
  for (const char* name : {"Hills", "Towers", "Pillars"}) {
    // Only set-ups that Find returns are recorded, and one is expected. If two were found, the
    // later name would win while the props of both piled up in one list.
    if (!engine::GameObject::Find(name)) continue;
    look.environment = name;
    const std::string prefix = std::string(name) + " ";
    for (engine::Node* landmark : game.Find(prefix + "Landmark")->node().children())
      if (landmark->gameObject()->activeSelf()) look.landmark = landmark->gameObject()->name();
    for (engine::Node* prop : game.Find(prefix + "Props")->node().children())
      look.props.push_back(prop->position());
    look.blimpX = game.Find(prefix + "Blimp")->node().position().x;
  }
  std::string error;
  look.scenery =
      engine::Assets::Get<engine::Material>("materials/world_scenery_a.json", error)->color();
  return look;
}

TEST(LevelScenery, EachLevelKeepsItsLookOnARetryAndTheEightLevelsShowEightThemes) {
  std::vector<LevelLook> looks;
  for (int level = 0; level < 8; ++level) {
    looks.push_back(LookOfLevel(level, 1));
    EXPECT_FALSE(looks.back().environment.empty()) << "level " << level + 1;
    // The second run differs only in the shared seed, so equality shows that the scenery's random
    // choices come from the level and not from the run.
    EXPECT_EQ(LookOfLevel(level, 2), looks.back())
        << "level " << level + 1 << " looks the same whatever the run's seed";
  }
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      // Three environment names cannot tell eight levels apart on their own, so a theme is the
      // pair of environment and scenery colour. Either may repeat between two levels, but not
      // both.
      EXPECT_FALSE(looks[a].environment == looks[b].environment &&
                   looks[a].scenery == looks[b].scenery)
          << "levels " << a + 1 << " and " << b + 1 << " share a theme";
      EXPECT_NE(looks[a].props, looks[b].props) << "levels " << a + 1 << " and " << b + 1;
    }
}

TEST(SetupCanvas, BindsTheLayerToTheTaggedCameraOrToNoneWhenItIsMissing) {
  struct Case {
    const char* tag;
    bool bound;
  };
  // In the second case the UICamera object still exists under another tag, so the lookup must go
  // by tag and not by name. The canvas changes to camera mode either way and is left with a null
  // camera.
  for (const Case& c : {Case{"UI Cam", true}, Case{"Untagged", false}}) {
    GameWorld game;
    game.Load(R"({"objects": [
      {"name": "UICamera", "tag": ")" +
              std::string(c.tag) + R"("},
      {"id": "hud", "name": "Hud", "components": [{"type": "Canvas"}]},
      {"name": "Binder", "components": [{"type": "SetupCanvas", "canvas": "#hud/Canvas"}]}]})");
    game.Frames(1);
    engine::Canvas* canvas = game.FindComponent<engine::Canvas>("Hud");
    EXPECT_EQ(canvas->renderMode(), engine::CanvasRenderMode::ScreenSpaceCamera) << c.tag;
    EXPECT_EQ(canvas->worldCamera(), c.bound ? game.Find("UICamera") : nullptr) << c.tag;
  }
}

}  // namespace
}  // namespace game::test
