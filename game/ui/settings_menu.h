#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

/// The settings menu: a gear button shows and hides a row of buttons, among them the switches
/// of sound effects and of haptics, whose icons follow the settings.
class SettingsMenu : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SettingsMenu>& t);

  /// Sets both icons from the current settings.
  void Start() override;

  /// Shows or hides the buttons.
  void ToggleMenu();
  /// Switches haptics and its icon.
  void ToggleVibration();
  /// Switches sound effects and its icon.
  void ToggleSFX();

 private:
  void SetupVibration();
  void SetupSFX();

  std::vector<engine::GameObject*> buttons;
  engine::GameObject* gearIcon = nullptr;
  bool opened = false;
  engine::Image* hapticsIcon = nullptr;
  engine::Sprite* hapticsOn = nullptr;
  engine::Sprite* hapticsOff = nullptr;
  engine::Image* sfxIcon = nullptr;
  engine::Sprite* sfxOn = nullptr;
  engine::Sprite* sfxOff = nullptr;
};

}  // namespace game
