#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/player/bot_skill.h"

namespace game {

/// The data of one level, on the root of its layout template: where its finish line stands and
/// how well its bots fly.
/// `LevelManager` reads it when it creates the layout.
class LevelLayout : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LevelLayout>& t);

  /// Metres from the start line (z 0) to the finish line; 0 leaves the finish where the scene
  /// put it.
  float FinishZ() const { return finishZ; }
  /// The bots' skill on this level, one entry per bot (a bot's `levelSkill` picks it); empty
  /// leaves each bot its own.
  const std::vector<BotSkill>& BotSkills() const { return botSkills; }

 private:
  float finishZ = 0.0f;
  std::vector<BotSkill> botSkills;
};

}  // namespace game
