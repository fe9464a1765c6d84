/*
 * Sets the bounds of a bot's skill values and derives sharper copies of them.
 */
#include "game/player/bot_skill.h"

#include <cmath>

#include "engine/data/data.h"

namespace game {

void BotSkill::Describe(engine::RecordBuilder<BotSkill>& t) {
  t.Field("reactionTime", &BotSkill::reactionTime)
      .Positive()
      .Field("cruiseHeight", &BotSkill::cruiseHeight)
      .AtLeast(0.0)
      .Field("heightBand", &BotSkill::heightBand)
      .AtLeast(0.0)
      .Field("heatMargin", &BotSkill::heatMargin)
      .Between(0.0, 1.0)
      .Field("heightError", &BotSkill::heightError)
      .AtLeast(0.0)
      .Field("lookAheadSeconds", &BotSkill::lookAheadSeconds)
      .AtLeast(0.0)
      .Field("pace", &BotSkill::pace)
      .Between(0.0, 2.0);
}

BotSkill BotSkill::Sharpened(float gain, int steps) const {
  BotSkill better = *this;
  if (steps <= 0 || gain <= 0.0f) return better;
  // Each step keeps 1 - gain of what is left: gain 0.1 over 2 steps keeps 0.81, so 0.2 s of
  // reaction becomes 0.162 s. The cap on gain keeps the base from going negative.
  const float keep = std::pow(1.0f - std::fmin(gain, 1.0f), static_cast<float>(steps));
  better.reactionTime = reactionTime * keep;
  better.heightBand = heightBand * keep;
  better.heatMargin = heatMargin * keep;
  better.heightError = heightError * keep;
  // Shrinks the gap to 1: pace 0.8 becomes 0.838 at keep 0.81.
  if (pace < 1.0f) better.pace = 1.0f - (1.0f - pace) * keep;
  return better;
}

}  // namespace game
