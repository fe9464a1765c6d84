/*
 * Plays six haptic patterns on request and keeps the player's on/off choice in step in three
 * places: the member flag, the haptics library's switch and the stored settings. Awake loads the
 * choice and applies it, and ToggleHaptics updates all three. The pattern methods simply play and
 * rely on the library's switch to silence them, so a change to the flag alone would have no effect
 * on playback.
 */
#include "game/services/vibration_controller.h"

#include "engine/data/data.h"
#include "engine/services/services.h"
#include "engine/storage/storage.h"

namespace game {

using engine::HapticPattern;
using engine::Haptics;

void VibrationController::Describe(engine::TypeBuilder<VibrationController>& t) {
  t.Field("hapticsAllowed", &VibrationController::hapticsAllowed)
      .State()
      .Field("hapticsAllowedKey", &VibrationController::hapticsAllowedKey)
      .Action("MediumVibration", &VibrationController::MediumVibration)
      .Action("RigidVibration", &VibrationController::RigidVibration)
      .Action("FailureVibration", &VibrationController::FailureVibration)
      .Action("SuccessVibration", &VibrationController::SuccessVibration)
      .Action("SelectionVibration", &VibrationController::SelectionVibration)
      .Action("WarningVibration", &VibrationController::WarningVibration);
}

VibrationController::~VibrationController() {
  // Clears the shared pointer only while it still names this object, so destroying an older
  // controller leaves a newer one registered.
  if (instance == this) instance = nullptr;
}

void VibrationController::Awake() {
  instance = this;
  if (Haptics::IsIOS()) Haptics::Initialize();
  // A missing key reads as 1, so haptics start on; a stored value other than 1 counts as off.
  hapticsAllowed = engine::SettingsStore::Current().GetInt(hapticsAllowedKey, 1) == 1;
  Haptics::SetEnabled(hapticsAllowed);
}

void VibrationController::OnDisable() {
  if (Haptics::IsIOS()) Haptics::Release();
}

void VibrationController::MediumVibration() { Haptics::Play(HapticPattern::MediumImpact); }
void VibrationController::RigidVibration() { Haptics::Play(HapticPattern::RigidImpact); }
void VibrationController::FailureVibration() { Haptics::Play(HapticPattern::Failure); }
void VibrationController::SuccessVibration() { Haptics::Play(HapticPattern::Success); }
void VibrationController::SelectionVibration() { Haptics::Play(HapticPattern::Selection); }
void VibrationController::WarningVibration() { Haptics::Play(HapticPattern::Warning); }

bool VibrationController::ToggleHaptics() {
  hapticsAllowed = !hapticsAllowed;
  Haptics::SetEnabled(hapticsAllowed);
  engine::SettingsStore::Current().SetInt(hapticsAllowedKey, hapticsAllowed ? 1 : 0);
  return hapticsAllowed;
}

}  // namespace game
