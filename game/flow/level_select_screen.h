#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class RectTransform;
}

namespace game {

/// The level-select menu: one button per level under a vertically scrolled holder. Levels up to
/// the stored "ReachedLevel" are open; a button plays its level through UIManager.LoadLevel. A
/// button with a LevelButtonRecord also shows its level's best place and stars and whether it
/// is the level that plays next.
class LevelSelectScreen : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LevelSelectScreen>& t);

  /// Sets up the buttons: open or closed, their click, their names and labels.
  void OnEnable() override;
  /// Records the holder's height, the upper bound of its scroll.
  void Start() override;
  /// Keeps the holder's vertical position within 0 ... its height.
  void Update() override;
  /// Scrolls back to the top.
  void OnDisable() override;

 private:
  void SetHolderY(float y);

  engine::RectTransform* levelButtonsHolder = nullptr;
  float levelButtonsHolderMaxY = 0.0f;
};

}  // namespace game
