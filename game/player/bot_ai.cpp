#include "game/player/bot_ai.h"

#include "engine/core/random.h"
#include "game/player/jetpack.h"

namespace game {

void BotAI::Describe(engine::TypeBuilder<BotAI>& t) {
  t.Field("jetpack", &BotAI::jetpack)
      .Field("hip", &BotAI::hip)
      .Field("decisionTimer", &BotAI::decisionTimer)
      .Field("chanceToUseJetpack", &BotAI::chanceToUseJetpack)
      .Field("maxPosY", &BotAI::maxPosY)
      .Field("randomizeBy", &BotAI::randomizeBy)
      .Field("useJetpack", &BotAI::useJetpack)
      .Field("finished", &BotAI::finished)
      .Action("GameStarted", &BotAI::GameStarted)
      .Action("Finish", &BotAI::Finish);
}

void BotAI::GameStarted() { decisionLoop = StartCoroutine(MakeDecisions()); }

void BotAI::Finish() {
  if (finished) return;
  finished = true;
  if (jetpack) jetpack->ClearRagdollVelocity();
  StopCoroutine(decisionLoop);
}

engine::Coroutine BotAI::MakeDecisions() {
  useJetpack = true;
  for (;;) {
    co_await engine::WaitForSeconds(decisionTimer);
    if (hip && hip->position().y >= maxPosY)
      useJetpack = false;
    else
      useJetpack = engine::Random::Range(0, 100) < chanceToUseJetpack;
  }
}

}  // namespace game
