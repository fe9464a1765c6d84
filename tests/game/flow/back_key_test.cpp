// The phone's back key on the main scene's start screen: a first press only warns, a second one
// within two seconds leaves, and a press on an open panel closes the panel and warns of nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

class BackKeyOnTheStartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
  }
  // A press and its release in one frame, seen in the next.
  void PressBack() {
    engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Escape));
    engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Escape));
    game.Frames(1);
  }
  bool HintShown() { return engine::GameObject::Find("Quit Hint") != nullptr; }
  bool Quitting() { return game.engine().quitRequested(); }

  GameWorld game;
};

TEST_F(BackKeyOnTheStartScreen,
       TheFirstPressShowsTheHintForTwoSecondsAndASecondOneWithinThemQuits) {
  PressBack();
  EXPECT_FALSE(Quitting());
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Quit Hint Label")->text(),
            "Press again to quit");
  game.RunFor(1.8);
  EXPECT_TRUE(HintShown());
  PressBack();
  EXPECT_TRUE(Quitting());
}

TEST_F(BackKeyOnTheStartScreen, APressAfterTheTwoSecondsOnlyWarnsAgain) {
  PressBack();
  game.RunFor(2.1);
  EXPECT_FALSE(HintShown());
  PressBack();
  EXPECT_FALSE(Quitting());
  EXPECT_TRUE(HintShown());
}

TEST_F(BackKeyOnTheStartScreen, ClosingAPanelIsNotTheFirstPress) {
  const char* panels[] = {"Shop", "Level Select"};
  for (const char* name : panels) {
    game.Find(name)->SetActive(true);
    game.Frames(1);
    PressBack();
    EXPECT_EQ(engine::GameObject::Find(name), nullptr) << name << " stays open";
    EXPECT_FALSE(HintShown()) << name;
    PressBack();
    EXPECT_FALSE(Quitting()) << name;
    game.RunFor(2.1);
  }
}

}  // namespace
}  // namespace game::test
