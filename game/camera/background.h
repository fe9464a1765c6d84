#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/camera/bg_setup.h"

namespace game {

/// Dresses the level with one of its background set-ups (scenery, fog and sky): by the level
/// (backgroundByLevel: the level index modulo the set-ups, so a retry keeps its sky), chosen at
/// random at start, or given by the scene; the L key steps to the next one in any game state (a
/// developer shortcut, only while Input::developerShortcuts).
class Background : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Background>& t);

  void Start() override;
  void Update() override;

  /// The index of the set-up in use.
  int GetBGIndex() const { return bgIndex; }

 private:
  void NextBG();
  void LoadBG();
  void DisableAllBackgrounds();

  int bgIndex = 0;
  bool randomizeBG = false;
  bool backgroundByLevel = false;
  std::vector<BGSetup> backgrounds;
};

}  // namespace game
