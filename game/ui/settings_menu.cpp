/*
 * Keeps three setting icons in step with the controllers that hold the settings, and opens or
 * closes a row of buttons. Start asks each controller for its current state, while a toggle passes
 * the switch on and draws the state the controller returns. The three settings share ShowIcon but
 * do not depend on each other, so a missing controller leaves just its own icon as it was.
 */
#include "game/ui/settings_menu.h"

#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/player/best_run_ghost.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"

namespace game {

namespace {
// A null icon is skipped, so the setting itself can still be switched where no icon is assigned.
void ShowIcon(engine::Image* icon, bool on, engine::Sprite* onSprite, engine::Sprite* offSprite) {
  if (icon) icon->SetSprite(on ? onSprite : offSprite);
}
}  // namespace

void SettingsMenu::Describe(engine::TypeBuilder<SettingsMenu>& t) {
  t.Field("buttons", &SettingsMenu::buttons)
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
  if (VibrationController::instance)
    ShowIcon(hapticsIcon, VibrationController::instance->AreHapticsAllowed(), hapticsOn,
             hapticsOff);
}

void SettingsMenu::SetupSFX() {
  if (SFXController::instance)
    ShowIcon(sfxIcon, SFXController::instance->AreSFXAllowed(), sfxOn, sfxOff);
}

void SettingsMenu::SetupGhost() {
  if (BestRunGhost::instance)
    ShowIcon(ghostIcon, BestRunGhost::instance->IsGhostShown(), ghostOn, ghostOff);
}

void SettingsMenu::ToggleMenu() {
  opened = !opened;
  // Every button takes the new value of opened instead of flipping its own state, so one that was
  // hidden separately falls back into step with the row.
  for (engine::GameObject* button : buttons)
    if (button) button->SetActive(opened);
}

void SettingsMenu::ToggleVibration() {
  // One call both switches the setting and returns its new state; a second call just to read the
  // state would switch it back.
  if (VibrationController::instance)
    ShowIcon(hapticsIcon, VibrationController::instance->ToggleHaptics(), hapticsOn, hapticsOff);
}

void SettingsMenu::ToggleSFX() {
  if (SFXController::instance)
    ShowIcon(sfxIcon, SFXController::instance->ToggleSFX(), sfxOn, sfxOff);
}

void SettingsMenu::ToggleGhost() {
  if (BestRunGhost::instance)
    ShowIcon(ghostIcon, BestRunGhost::instance->ToggleGhost(), ghostOn, ghostOff);
}

}  // namespace game
