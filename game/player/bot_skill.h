#pragma once
#include "engine/data/registry_fwd.h"

namespace game {

/// How well a bot flies its height band: how often it decides, the band it holds, the heat it
/// keeps in reserve and how far off its aim is. Held by each bot and, per bot, by each level.
struct BotSkill {
  static void Describe(engine::RecordBuilder<BotSkill>& t);

  /// The same pilot, `steps` times better by `gain` (0..1): quicker, surer, less cautious and
  /// nearer full pace.
  BotSkill Sharpened(float gain, int steps) const;

  float reactionTime = 0.2f;      // seconds of game time between decisions
  float cruiseHeight = 2.6f;      // metres: the height it holds where nothing is in the way
  float heightBand = 0.3f;        // metres either side of the target it lets pass before acting
  float heatMargin = 0.2f;        // share of the heat capacity it keeps in reserve
  float heightError = 0.3f;       // metres its aim is off at most, drawn at each decision
  float lookAheadSeconds = 1.1f;  // how far ahead (at its speed) it reads the stretch
  float pace = 1.0f;              // share of its jetpack's forward push it turns into speed
};

}  // namespace game
