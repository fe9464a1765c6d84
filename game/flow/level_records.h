#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

class FinishLine;
class ShowStars;

/// Each level's best result: when a level is won, the place at the finish line and the stars of
/// the win are stored for it ("LevelBestPlace" and "LevelBestStars" followed by the level index)
/// when they beat what is stored: a lower place, more stars. The level-select screen shows them.
class LevelRecords : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LevelRecords>& t);

  /// Listens to the win.
  void Start() override;

  /// The stored best place of a level (1 for first); 0 while it was never won.
  static int BestPlace(int levelIndex);
  /// The stored most stars of a level; 0 while it was never won.
  static int BestStars(int levelIndex);

 private:
  engine::Coroutine RecordWin();

  FinishLine* finishLine = nullptr;
  ShowStars* stars = nullptr;
};

}  // namespace game
