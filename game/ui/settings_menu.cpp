#include "game/ui/settings_menu.h"

#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"

namespace game {

namespace {
void ShowIcon(engine::Image* icon, bool on, engine::Sprite* onSprite, engine::Sprite* offSprite) {
  if (icon) icon->SetSprite(on ? onSprite : offSprite);
}
}  // namespace

void SettingsMenu::Describe(engine::TypeBuilder<SettingsMenu>& t) {
  t.Needs<VibrationController>()
      .Needs<SFXController>()
      .Field("buttons", &SettingsMenu::buttons)
      .Field("gearIcon", &SettingsMenu::gearIcon)
      .Field("opened", &SettingsMenu::opened)
      .State()
      .Field("hapticsIcon", &SettingsMenu::hapticsIcon)
      .Field("hapticsOn", &SettingsMenu::hapticsOn)
      .Field("hapticsOff", &SettingsMenu::hapticsOff)
      .Field("sfxIcon", &SettingsMenu::sfxIcon)
      .Field("sfxOn", &SettingsMenu::sfxOn)
      .Field("sfxOff", &SettingsMenu::sfxOff)
      .Action("ToggleMenu", &SettingsMenu::ToggleMenu)
      .Action("ToggleVibration", &SettingsMenu::ToggleVibration)
      .Action("ToggleSFX", &SettingsMenu::ToggleSFX);
}

void SettingsMenu::Start() {
  SetupVibration();
  SetupSFX();
}

void SettingsMenu::SetupVibration() {
  VibrationController::instance.With([this](VibrationController& haptics) {
    ShowIcon(hapticsIcon, haptics.AreHapticsAllowed(), hapticsOn, hapticsOff);
  });
}

void SettingsMenu::SetupSFX() {
  SFXController::instance.With(
      [this](SFXController& sfx) { ShowIcon(sfxIcon, sfx.AreSFXAllowed(), sfxOn, sfxOff); });
}

void SettingsMenu::ToggleMenu() {
  opened = !opened;
  for (engine::GameObject* button : buttons)
    if (button) button->SetActive(opened);
}

void SettingsMenu::ToggleVibration() {
  VibrationController::instance.With([this](VibrationController& haptics) {
    ShowIcon(hapticsIcon, haptics.ToggleHaptics(), hapticsOn, hapticsOff);
  });
}

void SettingsMenu::ToggleSFX() {
  SFXController::instance.With(
      [this](SFXController& sfx) { ShowIcon(sfxIcon, sfx.ToggleSFX(), sfxOn, sfxOff); });
}

}  // namespace game
