// The settings menu: the gear shows and hides its buttons; the sound and haptics buttons switch
// their setting and show the matching icon, also after a reload.
#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/render/sprite.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::SettingsStore;

// A click on a button runs its onClick entry, which calls an action on the SettingsMenu component;
// the tests then read the icon, the controllers and the settings store to see that they agree. The
// sprites have to exist before the scene is opened, and stored settings have to be written before
// it too, because the icons are chosen when the scene starts. The sound and haptics buttons begin
// inactive, so the gear has to be clicked before they show. The scene goes through the build list,
// which lets a test load it again by index.
const char* kMenuScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "SFXController"}, {"type": "VibrationController"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "menu", "name": "Settings", "components": [{"type": "SettingsMenu",
      "buttons": ["#sound", "#haptics"], "gearIcon": "#gear",
      "sfxIcon": "#soundIcon/Image", "sfxOn": "sprite:test/sound-on", "sfxOff": "sprite:test/sound-off",
      "hapticsIcon": "#hapticsIcon/Image", "hapticsOn": "sprite:test/haptics-on",
      "hapticsOff": "sprite:test/haptics-off"}],
     "children": [
      {"id": "gear", "name": "Gear", "components": [{"type": "Image"}, {"type": "Button",
        "onClick": [{"target": "#menu/SettingsMenu", "action": "ToggleMenu"}]}]},
      {"id": "sound", "name": "SoundButton", "active": false, "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "#menu/SettingsMenu", "action": "ToggleSFX"}]}],
       "children": [{"id": "soundIcon", "name": "SoundIcon", "components": [{"type": "Image"}]}]},
      {"id": "haptics", "name": "HapticsButton", "active": false, "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "#menu/SettingsMenu", "action": "ToggleVibration"}]}],
       "children": [{"id": "hapticsIcon", "name": "HapticsIcon", "components": [{"type": "Image"}]}]}]}]}
]})";

class SettingsMenuTest : public ::testing::Test {
 protected:
  // The scene refers to these sprites by name, so they are registered before any test opens it.
  void SetUp() override {
    for (const char* s : {"test/sound-on", "test/sound-off", "test/haptics-on", "test/haptics-off"})
      game.PutSprite(s);
  }
  // Kept apart from SetUp so that a test can write settings first, and can open the scene several
  // times with different ones.
  void Open() {
    game.LoadBuildList({game.WriteScene("menu", kMenuScene)});
    game.Frames(1);
  }
  // Icons are compared with this result by pointer, so the asset lookup has to give the same
  // object that the scene's reference got.
  engine::Sprite* Sprite(const char* name) {
    return dynamic_cast<engine::Sprite*>(engine::Assets::Find(std::string("sprite:") + name));
  }
  engine::Sprite* Icon(const char* name) {
    return game.FindComponent<engine::Image>(name)->sprite();
  }
  // Calls the button directly, without a screen position or an input event, so the effect can be
  // checked at once without running a frame.
  void Click(const char* button) { game.FindComponent<engine::Button>(button)->Click(); }
  bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }

  GameWorld game;
};

TEST_F(SettingsMenuTest, IconsAtStartFollowTheStoredSettings) {
  const struct {
    int sfx;
    int haptics;
    const char* sfxIcon;
    const char* hapticsIcon;
  } cases[] = {{-1, -1, "test/sound-on", "test/haptics-on"},
               {0, 1, "test/sound-off", "test/haptics-on"},
               {1, 0, "test/sound-on", "test/haptics-off"},
               {2, 2, "test/sound-off", "test/haptics-off"}};
  for (const auto& c : cases) {
    // Clears what the round before left behind, so that a -1 really tests a missing key.
    SettingsStore::Current().DeleteAll();
    if (c.sfx >= 0) SettingsStore::Current().SetInt("SFXAllowed", c.sfx);
    if (c.haptics >= 0) SettingsStore::Current().SetInt("HapticsAllowed", c.haptics);
    Open();
    EXPECT_EQ(Icon("SoundIcon"), Sprite(c.sfxIcon)) << c.sfx;
    EXPECT_EQ(Icon("HapticsIcon"), Sprite(c.hapticsIcon)) << c.haptics;
  }
}

TEST_F(SettingsMenuTest, TheGearShowsAndHidesTheButtons) {
  Open();
  EXPECT_FALSE(Shown("SoundButton"));
  Click("Gear");
  EXPECT_TRUE(Shown("SoundButton"));
  EXPECT_TRUE(Shown("HapticsButton"));
  Click("Gear");
  EXPECT_FALSE(Shown("SoundButton"));
  EXPECT_FALSE(Shown("HapticsButton"));
}

TEST_F(SettingsMenuTest, TogglesSwitchTheSettingAndTheIconAndHoldAfterAReload) {
  Open();
  Click("Gear");
  Click("SoundButton");
  EXPECT_EQ(Icon("SoundIcon"), Sprite("test/sound-off"));
  EXPECT_FALSE(SFXController::instance->AreSFXAllowed());
  Click("HapticsButton");
  EXPECT_EQ(Icon("HapticsIcon"), Sprite("test/haptics-off"));
  EXPECT_FALSE(VibrationController::instance->AreHapticsAllowed());

  // The reload builds the scene anew, so the icons can only be right if the choice was stored. The
  // open menu, in contrast, is not remembered.
  game.engine().LoadScene(0);
  game.Frames(2);
  EXPECT_EQ(Icon("SoundIcon"), Sprite("test/sound-off"));
  EXPECT_EQ(Icon("HapticsIcon"), Sprite("test/haptics-off"));
  EXPECT_FALSE(Shown("SoundButton")) << "the menu opens closed after a reload";

  Click("Gear");
  // Sound is off after the reload, so the two presses go on and then off again. A button that
  // could only switch one way would fail here or at the third press below.
  Click("SoundButton");
  Click("SoundButton");
  EXPECT_EQ(Icon("SoundIcon"), Sprite("test/sound-off")) << "two presses leave it as it was";
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(SettingsStore::Current().GetInt("SFXAllowed", -1), 0);
  Click("SoundButton");
  EXPECT_EQ(Icon("SoundIcon"), Sprite("test/sound-on"));
  EXPECT_EQ(SettingsStore::Current().GetInt("SFXAllowed", -1), 1);
}

}  // namespace
}  // namespace game::test
