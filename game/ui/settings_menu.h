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
/// of sound effects, of haptics and of the best run's ghost, whose icons follow the settings.
class SettingsMenu : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SettingsMenu>& t);

  /// Sets the icons from the current settings.
  void Start() override;

  /// Shows or hides the buttons.
  void ToggleMenu();
  /// Switches haptics and its icon.
  void ToggleVibration();
  /// Switches sound effects and its icon.
  void ToggleSFX();
  /// Switches the best run's ghost and its icon.
  void ToggleGhost();

 private:
  void SetupVibration();
  void SetupSFX();
  void SetupGhost();

  std::vector<engine::GameObject*> buttons;
  engine::GameObject* gearIcon = nullptr;
  bool opened = false;
  engine::Image* hapticsIcon = nullptr;
  engine::Sprite* hapticsOn = nullptr;
  engine::Sprite* hapticsOff = nullptr;
  engine::Image* sfxIcon = nullptr;
  engine::Sprite* sfxOn = nullptr;
  engine::Sprite* sfxOff = nullptr;
  engine::Image* ghostIcon = nullptr;
  engine::Sprite* ghostOn = nullptr;
  engine::Sprite* ghostOff = nullptr;
};

}  // namespace game
