#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Carries a level chosen on the level-select screen across the reload of the scene. Lives on
/// an object that survives scene loads; only the first one created is kept.
class ToLoadLevelChecker : public engine::Component {
 public:
  static inline ToLoadLevelChecker* instance = nullptr;
  static void Describe(engine::TypeBuilder<ToLoadLevelChecker>& t);
  ~ToLoadLevelChecker() override;

  /// Becomes the surviving checker, or removes its object when one already exists.
  void Awake() override;

  /// A level was chosen and waits for the next scene load.
  bool loadLevelSet = false;
  /// The chosen level index.
  int toLoad = 0;
  /// False for a level given on the command line: beyond the reached level it is played, not
  /// stored as the player's progress (only what playing it earns is). Set again after each load.
  bool storeChoice = true;
};

}  // namespace game
