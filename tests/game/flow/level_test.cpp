// Level progression: which layout a scene plays, the cyclic order, "ReachedLevel", a level chosen
// on the level-select screen surviving the reload, and the level-select screen itself.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/flow/level_manager.h"
#include "game/flow/to_load_level_checker.h"
#include "game/flow/ui_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::SettingsStore;

// Both arguments are spliced into JSON after an existing element, so a non-empty one must begin
// with a comma. The first adds fields to LevelManager, the second adds objects to the top-level
// list. The scene has three layouts but four buttons, which leaves a button beyond the list.
std::string LevelScene(const std::string& levelManagerExtra = "",
                       const std::string& extraObjects = "") {
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "LevelManager", "levels": ["tpl:test/layout0", "tpl:test/layout1", "tpl:test/layout2"],
     "levelCounterDisplay": "#counter/TextLabel", "toLoadLevelChecker": "tpl:test/checker")" +
         levelManagerExtra + R"(},
    {"type": "UIManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "counter", "name": "Counter", "components": [{"type": "TextLabel", "text": "scene text"}]},
    {"id": "select", "name": "LevelSelect", "active": false,
     "components": [{"type": "LevelSelectScreen", "levelButtonsHolder": "#holder/RectTransform"}],
     "children": [
      {"id": "holder", "name": "Holder", "components": [{"type": "RectTransform", "sizeDelta": [600, 900]}],
       "children": [
        {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]},
        {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]},
        {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]},
        {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]}]}]}]})" +
         extraObjects + R"(
]})";
}

class LevelTest : public ::testing::Test {
 protected:
  // The scene text names these templates with the "tpl:" prefix, so they have to be registered
  // before Open loads it.
  void SetUp() override {
    for (int i = 0; i < 3; ++i)
      game.PutTemplate("test/layout" + std::to_string(i),
                       R"({"object": {"name": "Layout)" + std::to_string(i) + R"("}})");
    game.PutTemplate(
        "test/checker",
        R"({"object": {"name": "Checker", "components": [{"type": "ToLoadLevelChecker"}]}})");
  }
  // Settings a test wants the level choice to see must be stored before this call, because the
  // layout is picked while the scene loads.
  void Open(const std::string& extra = "") {
    game.LoadBuildList({game.WriteScene("level", LevelScene(extra))});
    game.Frames(1);
  }
  void Reload() {
    UIManager::instance->Retry();
    game.Frames(2);
  }
  std::string Counter() { return game.FindComponent<engine::TextLabel>("Counter")->text(); }
  /// The name of the one layout in the scene.
  std::string Layout() {
    // Looks for all three names instead of stopping at the first, so a layout left over from the
    // previous level fails the test. The result is empty when no layout was made.
    std::string found;
    for (int i = 0; i < 3; ++i)
      if (engine::GameObject::Find("Layout" + std::to_string(i))) {
        EXPECT_TRUE(found.empty()) << "two layouts";
        found = "Layout" + std::to_string(i);
      }
    return found;
  }
  engine::GameObject* Holder() { return engine::GameObject::Find("Holder"); }
  // The screen starts inactive, so it is picked out of the engine's whole object list by name.
  // Entries in that list can be null, hence the check.
  void OpenLevelSelect() {
    for (engine::GameObject* o : game.engine().objects())
      if (o && o->name() == "LevelSelect") o->SetActive(true);
  }

  GameWorld game;
};

TEST_F(LevelTest, FirstLaunchPlaysTheFirstLayoutAtTheOrigin) {
  Open();
  EXPECT_EQ(Counter(), "Level 1");
  EXPECT_EQ(Layout(), "Layout0");
  EXPECT_EQ(engine::GameObject::Find("Layout0")->node().position(), engine::Vec3(0.0f));
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), 0);
  // The scene has no checker of its own; LevelManager makes it from the template. It has to be
  // persistent to carry a chosen level across the reload.
  ASSERT_NE(ToLoadLevelChecker::instance, nullptr);
  EXPECT_TRUE(ToLoadLevelChecker::instance->gameObject()->persistent());
  EXPECT_FALSE(SettingsStore::Current().HasKey("Level")) << "a normal start stores nothing";
}

TEST_F(LevelTest, LevelsRunInACycleAndReachedLevelOnlyRises) {
  Open();
  struct After {
    const char* counter;
    const char* layout;
    int storedLevel;
    int reached;
  };
  // After the last layout the stored value is 3, not 0: 3 modulo 3 plays Layout0. The next step
  // counts on from the reduced index, so it stores 1 rather than 4, while ReachedLevel stays at 3.
  const After expected[] = {{"Level 2", "Layout1", 1, 1}, {"Level 3", "Layout2", 2, 2},
                            {"Level 1", "Layout0", 3, 3}, {"Level 2", "Layout1", 1, 3},
                            {"Level 3", "Layout2", 2, 3}, {"Level 1", "Layout0", 3, 3}};
  int step = 0;
  for (const After& e : expected) {
    LevelManager::instance->NextLevel();
    // Read before the reload, since NextLevel stores the values at once and the new layout appears
    // only with the next load.
    EXPECT_EQ(SettingsStore::Current().GetInt("Level", -1), e.storedLevel) << "step " << step;
    EXPECT_EQ(SettingsStore::Current().GetInt("ReachedLevel", -1), e.reached) << "step " << step;
    Reload();
    EXPECT_EQ(Counter(), e.counter) << "step " << step;
    EXPECT_EQ(Layout(), e.layout) << "step " << step;
    ++step;
  }
  EXPECT_EQ(engine::Debug::CountCaptured("core: DontDestroyOnLoad keeps the root of Checker alive"),
            0);
}

// A layout that says where its finish line stands carries the scene's finish area there; one
// that does not leaves it where the scene put it.
TEST_F(LevelTest, TheLayoutsFinishMovesTheFinishArea) {
  // Replaces the plain layout of the same name from SetUp. Layout0 keeps no finishZ, so level 0
  // leaves the area at 80 and level 1 moves it to 120.
  game.PutTemplate("test/layout1",
                   R"({"object": {"name": "Layout1", "components": [
                        {"type": "LevelLayout", "finishZ": 120}]}})");
  for (int level : {0, 1}) {
    SettingsStore::Current().SetInt("Level", level);
    game.LoadBuildList({game.WriteScene(
        "level",
        LevelScene(R"(, "finishArea": "#area")",
                   R"(, {"id": "area", "name": "Finish Area", "position": [0, 0, 80]})"))});
    game.Frames(1);
    EXPECT_FLOAT_EQ(engine::GameObject::Find("Finish Area")->node().position().z,
                    level == 1 ? 120.0f : 80.0f)
        << "level " << level;
  }
}

TEST_F(LevelTest, TheStoredLevelIsReducedModuloTheLayouts) {
  // A stored 7 gives index 7 % 3 = 1 and lap 7 / 3 = 2. For -1 the C++ remainder would be -1,
  // which is no index; the expected result wraps to the last layout, on lap 0.
  const struct {
    int stored;
    const char* counter;
    const char* layout;
    int lap;  // the passes through the layouts before this one: the bots' sharpening
  } cases[] = {{7, "Level 2", "Layout1", 2},
               {3, "Level 1", "Layout0", 1},
               {2, "Level 3", "Layout2", 0},
               {-1, "Level 3", "Layout2", 0}};
  for (const auto& c : cases) {
    SettingsStore::Current().SetInt("Level", c.stored);
    Open();
    EXPECT_EQ(Counter(), c.counter) << c.stored;
    EXPECT_EQ(Layout(), c.layout) << c.stored;
    EXPECT_EQ(LevelManager::instance->Lap(), c.lap) << c.stored;
    // The reduction applies only to what is played; writing it back would lose the lap.
    EXPECT_EQ(SettingsStore::Current().GetInt("Level", 0), c.stored) << "stays as stored";
  }
}

// Levels here are zero-based, while the counter text is one-based: chosen 1 shows "Level 2".
struct ChooseCase {
  int reachedBefore;
  int chosen;
  int storedLevel;
  int reachedAfter;
  const char* counter;
  const char* layout;
};

class LevelChoice : public LevelTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(LevelChoice, SurvivesTheReloadAndIsStored) {
  const ChooseCase& c = GetParam();
  SettingsStore::Current().SetInt("ReachedLevel", c.reachedBefore);
  Open();
  UIManager::instance->LoadLevel(c.chosen);
  game.Frames(2);
  EXPECT_EQ(Counter(), c.counter);
  EXPECT_EQ(Layout(), c.layout);
  EXPECT_EQ(SettingsStore::Current().GetInt("Level", -1), c.storedLevel);
  EXPECT_EQ(SettingsStore::Current().GetInt("ReachedLevel", -1), c.reachedAfter);
  // A choice left set would override the stored level on later loads.
  EXPECT_FALSE(ToLoadLevelChecker::instance->loadLevelSet) << "the choice is used once";
  Reload();
  EXPECT_EQ(Counter(), c.counter) << "a plain retry plays the stored level";
}

// Choosing below the reached level leaves ReachedLevel alone, and choosing above it raises it.
// Level 5 lies past the list: it is stored as 5 but plays 5 % 3 = 2, the third layout.
INSTANTIATE_TEST_SUITE_P(Levels, LevelChoice,
                         ::testing::Values(ChooseCase{2, 1, 1, 2, "Level 2", "Layout1"},
                                           ChooseCase{1, 2, 2, 2, "Level 3", "Layout2"},
                                           ChooseCase{0, 0, 0, 0, "Level 1", "Layout0"},
                                           ChooseCase{2, 5, 5, 5, "Level 3", "Layout2"}),
                         [](const ::testing::TestParamInfo<ChooseCase>& info) {
                           // GoogleTest needs unique names of letters, digits and underscores, so
                           // two cases must not share the same reached and chosen pair.
                           return "Reached" + std::to_string(info.param.reachedBefore) + "Chosen" +
                                  std::to_string(info.param.chosen);
                         });

TEST_F(LevelTest, LevelSelectOpensTheReachedLevelsAndPlaysTheChosenOne) {
  SettingsStore::Current().SetInt("ReachedLevel", 2);
  Open();
  OpenLevelSelect();
  OpenLevelSelect();  // opening it again must not add a second click action
  // A reference into the live scene; the click below reloads that scene, so the buttons must not
  // be read after it.
  const std::vector<engine::Node*>& buttons = Holder()->node().children();
  ASSERT_EQ(buttons.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* b = buttons[i]->gameObject();
    // All four buttons are called "B" in the scene, so these names prove that opening the screen
    // renamed them.
    EXPECT_EQ(b->name(), "Level " + std::to_string(i + 1));
    // ReachedLevel is inclusive: with 2 stored, indexes 0, 1 and 2 can be pressed and index 3
    // cannot.
    EXPECT_EQ(b->GetComponent<engine::Button>()->interactable(), i <= 2) << i;
    EXPECT_EQ(b->GetComponent<engine::Button>()->onClick().listenerCount(), 1) << i;
    EXPECT_EQ(buttons[i]->GetChild(0)->gameObject()->GetComponent<engine::TextLabel>()->text(),
              "Level\n" + std::to_string(i + 1));
  }
  buttons[1]->gameObject()->GetComponent<engine::Button>()->Click();
  game.Frames(2);
  EXPECT_EQ(Counter(), "Level 2");
  EXPECT_EQ(Layout(), "Layout1");
}

// With no ReachedLevel stored the screen behaves as if it were 0, so a single button is open.
TEST_F(LevelTest, FirstLaunchOpensOnlyTheFirstLevel) {
  Open();
  OpenLevelSelect();
  const std::vector<engine::Node*>& buttons = Holder()->node().children();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(buttons[i]->gameObject()->GetComponent<engine::Button>()->interactable(), i == 0);
}

TEST_F(LevelTest, TheButtonHolderScrollsWithinItsHeightAndReopensAtTheTop) {
  Open();
  OpenLevelSelect();
  game.Frames(1);
  engine::Node& holder = Holder()->node();
  // The holder is 900 high, so y is kept within 0 to 900: -50 becomes 0, 5000 becomes 900, and 300
  // stays. The x of 12 must come through unchanged, as only the vertical position is limited.
  const struct {
    float set;
    float after;
  } cases[] = {{-50.0f, 0.0f}, {300.0f, 300.0f}, {5000.0f, 900.0f}, {900.0f, 900.0f}};
  for (const auto& c : cases) {
    holder.SetLocalPosition({12.0f, c.set, 0.0f});
    // The limit is applied during a frame, not when the position is set.
    game.Frames(1);
    EXPECT_FLOAT_EQ(holder.localPosition().y, c.after) << c.set;
    EXPECT_FLOAT_EQ(holder.localPosition().x, 12.0f);
  }
  // Hiding the screen resets the scroll immediately; no frame runs before the check.
  holder.parent()->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(holder.localPosition().y, 0.0f);
}

// The stored level 1 and the test level 2 differ on purpose, so the layout shows which one won.
// The counter keeps the scene's own text, and no checker is made.
TEST_F(LevelTest, TestingPlaysTheTestLevelAndStoresNothing) {
  SettingsStore::Current().SetInt("Level", 1);
  Open(R"(, "testing": true, "testLevel": 2)");
  EXPECT_EQ(Layout(), "Layout2");
  EXPECT_EQ(Counter(), "scene text");
  EXPECT_EQ(ToLoadLevelChecker::instance, nullptr);
  EXPECT_EQ(SettingsStore::Current().GetInt("Level", -1), 1);
  EXPECT_FALSE(SettingsStore::Current().HasKey("ReachedLevel"));
}

TEST_F(LevelTest, ALevelOutsideTheListIsRefusedWithAMessage) {
  // A test level is not wrapped as a stored one is: a stored 5 would play Layout2, but here 5
  // produces no layout and a single message.
  Open(R"(, "testing": true, "testLevel": 5)");
  EXPECT_EQ(Layout(), "");
  EXPECT_EQ(engine::Debug::CountCaptured(
                "game: LevelManager on Managers: no level layout 5 (the list holds 3)"),
            1);
}

}  // namespace
}  // namespace game::test
