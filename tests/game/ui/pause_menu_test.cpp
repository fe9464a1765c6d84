// The pause during the race in the main scene: the pause button stops the game's clock and opens
// a panel over everything with resume, retry and the sound, haptics and ghost switches, laid out on
// every phone shape; resume and the back key go on where the race stood.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/core.h"
#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/services/sfx_controller.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// The lookup finds active objects only, so a panel that exists but is switched off counts as not
// shown. GameWorld::Find would not do here, as it falls back to inactive objects and fails the
// test when there are none.
bool Shown(const std::string& name) { return engine::GameObject::Find(name) != nullptr; }

// Every test starts with the race under way and the pause button already tapped, so the menu is
// expected to be open when the test body begins.
class PauseMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    Key(engine::Key::Space);  // the race starts
    game.RunFor(0.5);
    ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
    Tap("Pause Button");
  }
  void Tap(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    engine::Vec2 corners[4];
    // An assertion here returns from Tap alone, so the calling test goes on after the recorded
    // failure.
    ASSERT_TRUE(object && object->GetComponent<engine::RectTransform>()->GetScreenCorners(corners))
        << "no element \"" << name << "\" shows";
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    game.Tap((corners[0] + corners[2]) * 0.5f);  // press and release in one frame
    game.Frames(2);
  }
  // Inside the fixture this method hides the enum of the same name, which is why the key type is
  // written with its namespace.
  void Key(engine::Key key) {
    engine::Input::Queue(engine::InputEvent::KeyDown(key));
    engine::Input::Queue(engine::InputEvent::KeyUp(key));
    game.Frames(2);
  }
  GameWorld game;
};

TEST_F(PauseMenu, ThePauseButtonStopsTheClockAndHoldsTheSettings) {
  EXPECT_TRUE(Shown("Pause Menu"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const double gameTime = engine::Time::time();
  game.RunFor(1.0);
  // Exact equality is intended: with a time scale of zero, a second of frames must add nothing at
  // all to the game time.
  EXPECT_EQ(engine::Time::time(), gameTime) << "the race's clock runs on while paused";
  EXPECT_TRUE(Shown("Pause Sound Button"));
  EXPECT_TRUE(Shown("Pause Haptics Button"));
  EXPECT_FALSE(Shown("Gear")) << "the start screen's settings gear stays off the race";
}

TEST_F(PauseMenu, FitsEveryPhoneShape) {
  for (const auto& [w, h] : {std::pair{540, 960}, {540, 1170}, {540, 1200}, {768, 1024}}) {
    // The first element is spelled as a pair to fix the type of the list; the bare braces after it
    // could not be deduced alone.
    engine::Screen::SetSize(w, h);
    game.Frames(1);
    for (const engine::LayoutProblem& p : engine::LayoutChecker::Check())
      ADD_FAILURE() << w << "x" << h << ": " << p.ToText();
  }
  // The size is set through a static call rather than on this fixture's world, so it is put back
  // for whatever runs next. Layout problems are reported without returning, so this line is still
  // reached after them.
  engine::Screen::SetSize(540, 960);
}

TEST_F(PauseMenu, ResumeAndTheBackKeyGoOnWithTheRace) {
  const struct {
    const char* how;
    bool backKey;
  } cases[] = {{"resume", false}, {"back key", true}};
  for (const auto& c : cases) {
    // The first case uses the menu that SetUp opened. Resuming closes it, so the second case has
    // to pause again.
    if (!Shown("Pause Menu")) Tap("Pause Button");
    ASSERT_TRUE(Shown("Pause Menu")) << c.how;
    if (c.backKey)
      Key(engine::Key::Escape);
    else
      Tap("Resume Button");
    EXPECT_FALSE(Shown("Pause Menu")) << c.how;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.how;
    EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play) << c.how;
  }
}

TEST_F(PauseMenu, RetryStartsTheLevelAgainWithTheClockRunning) {
  Tap("Pause Retry Button");
  game.Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Retry leads back to the state before the race starts, not straight into play, so the player
  // has to start it again.
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Start);
  EXPECT_FALSE(Shown("Pause Menu"));
}

TEST_F(PauseMenu, TheSwitchesFlipTheStoredSettingsAndTheirIcons) {
  const struct {
    const char* button;
    const char* icon;
    const char* key;
    const char* offSprite;
  } cases[] = {
      {"Pause Sound Button", "Pause Sound Button Icon", "SFXAllowed", "sprite:icon/volume-off"},
      {"Pause Haptics Button", "Pause Haptics Button Icon", "HapticsAllowed",
       "sprite:sprites/vibration_off.png"},
      {"Pause Ghost Button", "Pause Ghost Button Icon", "GhostShown",
       "sprite:sprites/ghost_off.png"}};
  for (const auto& c : cases) {
    Tap(c.button);
    // The default of 1 makes a missing key read as on, so a 0 can only come from a value the tap
    // stored.
    EXPECT_EQ(engine::SettingsStore::Current().GetInt(c.key, 1), 0) << c.key;
    EXPECT_EQ(game.FindComponent<engine::Image>(c.icon)->sprite(),
              engine::Assets::Find(c.offSprite))
        << c.icon;
  }
}

}  // namespace
}  // namespace game::test
