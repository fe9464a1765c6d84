#include "game/ui/settings_menu.h"

#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/player/best_run_ghost.h"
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
      .Field("ghostIcon", &SettingsMenu::ghostIcon)
      .Field("ghostOn", &SettingsMenu::ghostOn)
      .Field("ghostOff", &SettingsMenu::ghostOff)
      .Action("ToggleMenu", &SettingsMenu::ToggleMenu)
      .Action("ToggleVibration", &SettingsMenu::ToggleVibration)
      .Action("ToggleSFX", &SettingsMenu::ToggleSFX)
      .Action("ToggleGhost", &SettingsMenu::ToggleGhost);
}

void SettingsMenu::Start() {
  SetupVibration();
  SetupSFX();
  SetupGhost();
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

void SettingsMenu::SetupGhost() {
  BestRunGhost::instance.With([this](BestRunGhost& ghost) {
    ShowIcon(ghostIcon, ghost.IsGhostShown(), ghostOn, ghostOff);
  });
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

void SettingsMenu::ToggleGhost() {
  BestRunGhost::instance.With(
      [this](BestRunGhost& ghost) { ShowIcon(ghostIcon, ghost.ToggleGhost(), ghostOn, ghostOff); });
}

}  // namespace game
