// Each level's best result: a won race of the main scene stores its place and stars, the level
// select shows them on the level's button with the level that plays next marked, and a weaker win
// lowers nothing.
#include "game/flow/level_records.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/ui/level_button_record.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::SettingsStore;

// Aims at the midpoint of two opposite screen corners, so the tap lands in the middle of the
// element wherever the layout put it. A null object fails before its RectTransform is read, but
// ASSERT leaves only this helper and the calling test goes on.
void TapOn(GameWorld& game, engine::GameObject* object) {
  engine::Vec2 corners[4];
  ASSERT_TRUE(object && object->GetComponent<engine::RectTransform>()->GetScreenCorners(corners));
  game.Tap((corners[0] + corners[2]) * 0.5f);
  game.Frames(2);
}

// The race of the main scene won in first place: the ragdoll is carried into the finish line
// ahead of every bot, then the wall is hit.
void WinFirstPlace(GameWorld& game) {
  engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Space));
  engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Space));
  game.Frames(2);
  engine::GameObject* finish = engine::GameObject::FindWithTag("FinishLine");
  engine::GameObject* hip = engine::GameObject::FindWithTag("Hip");
  ASSERT_TRUE(finish && hip);
  // The whole ragdoll must travel, so the climb ends at the topmost node; moving the hip alone
  // would tear it from the other parts.
  engine::Node* ragdoll = &hip->node();
  while (ragdoll->parent()) ragdoll = ragdoll->parent();
  // Shifts the root by the gap between hip and finish, so the hip rather than the root lands on
  // the line. With the root at z 0, the hip at 1 and the finish at 80, the root goes to 79.
  ragdoll->SetPosition(ragdoll->position() + finish->node().position() - hip->node().position());
  // Waits at most 600 frames; the assertion after the loop turns a timeout into a failure instead
  // of a hang.
  for (int i = 0; i < 600 && GameplayLoop::instance->GetGameplayState() != GameplayState::Ending;
       ++i)
    game.Frames(1);
  ASSERT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Ending);
  GameManager::instance->Win();
  game.Frames(2);
}

// The defaults mean that nothing is visible. An empty place differs from "-", which a reached
// level without a win shows.
struct ButtonRecord {
  std::string place;
  int earnedStars = 0;
  bool marked = false;
  bool outlined = false;
};

// Takes a zero-based index while the button names count from one, so index 0 reads "Level 1". A
// missing button records a failure and returns the defaults.
ButtonRecord RecordShownOn(int levelIndex) {
  engine::GameObject* button = engine::GameObject::Find("Level " + std::to_string(levelIndex + 1));
  EXPECT_NE(button, nullptr);
  ButtonRecord shown;
  if (!button) return shown;
  shown.outlined = button->GetComponent<engine::Outline>()->enabled();
  for (engine::Node* child : button->node().children()) {
    engine::GameObject* o = child->gameObject();
    // Hidden children count as absent, which is how a locked level comes out with an empty place.
    if (!o->activeInHierarchy()) continue;
    if (o->name() == "Level Best Place") shown.place = o->GetComponent<engine::TextLabel>()->text();
    // A star that is shown but not earned is still an active object, so the alpha tells them
    // apart: only those above 0.9 count.
    if (o->name().rfind("Level Star ", 0) == 0 &&
        o->GetComponent<engine::Image>()->color().a > 0.9f)
      ++shown.earnedStars;
    if (o->name() == "Level Current Mark") shown.marked = true;
  }
  return shown;
}

TEST(LevelRecords, AWonRaceIsShownOnItsLevelButtonAndTheLevelPlayedNextIsMarked) {
  GameWorld game;
  // Opens indexes 0 to 2, so index 3 serves as the locked button below.
  SettingsStore::Current().SetInt("ReachedLevel", 2);
  SettingsStore::Current().SetInt("Level", 0);
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  game.Frames(2);
  WinFirstPlace(game);
  EXPECT_EQ(LevelRecords::BestPlace(0), 1);
  EXPECT_EQ(LevelRecords::BestStars(0), 3);
  SettingsStore::Current().SetInt("Level", 1);  // as the next button leaves it
  game.engine().LoadScene(0);
  game.Frames(3);
  TapOn(game, engine::GameObject::Find("Level Select Button"));
  const ButtonRecord first = RecordShownOn(0), second = RecordShownOn(1), third = RecordShownOn(2);
  EXPECT_EQ(first.place, "1st");
  EXPECT_EQ(first.earnedStars, 3);
  EXPECT_FALSE(first.marked);
  EXPECT_FALSE(first.outlined);
  EXPECT_EQ(second.place, "-");
  EXPECT_EQ(second.earnedStars, 0);
  EXPECT_TRUE(second.marked);
  EXPECT_TRUE(second.outlined);
  EXPECT_EQ(third.place, "-");
  const ButtonRecord locked = RecordShownOn(3);
  EXPECT_EQ(locked.place, "") << "a level not reached shows no record";
  EXPECT_FALSE(locked.marked);
}

TEST(LevelRecords, AWeakerWinLowersNothing) {
  GameWorld game;
  // The key ends in the zero-based level index and must match testLevel in the scene. The win
  // event then awards one star against the three stored here.
  SettingsStore::Current().SetInt("LevelBestPlace2", 1);
  SettingsStore::Current().SetInt("LevelBestStars2", 3);
  game.Load(R"({"objects": [
    {"name": "Managers", "components": [
      {"type": "GameManager", "winEvent": [{"target": "#stars/ShowStars", "action": "SetStars", "arg": 1}]},
      {"type": "LevelManager", "testing": true, "testLevel": 2},
      {"type": "LevelRecords", "stars": "#stars/ShowStars"}]},
    {"id": "stars", "name": "Stars", "components": [{"type": "ShowStars",
      "stars": ["#s1/Animator", "#s2/Animator", "#s3/Animator"]}], "children": [
      {"id": "s1", "name": "S1", "components": [{"type": "Animator"}]},
      {"id": "s2", "name": "S2", "components": [{"type": "Animator"}]},
      {"id": "s3", "name": "S3", "components": [{"type": "Animator"}]}]}]})");
  game.Frames(1);
  GameManager::instance->Win();
  game.Frames(1);
  EXPECT_EQ(LevelRecords::BestPlace(2), 1);
  EXPECT_EQ(LevelRecords::BestStars(2), 3);
}

TEST(LevelRecords, PlacesReadAsPlayersSayThem) {
  // 11 and 12 take "th" despite their last digit, while 21 and 102 follow it again; 0 stands for
  // no result yet.
  const struct {
    int place;
    const char* text;
  } cases[] = {{0, "-"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},    {4, "4th"},
               {11, "11th"}, {12, "12th"}, {21, "21st"}, {102, "102nd"}};
  for (const auto& c : cases) EXPECT_EQ(PlaceText(c.place), c.text) << c.place;
}

}  // namespace
}  // namespace game::test
