#include "game/player/bot_ai.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/player/jetpack.h"

namespace game {

void BotAI::Describe(engine::TypeBuilder<BotAI>& t) {
  // Each bot is a whole ragdoll with a jetpack: a race of hundreds cannot keep its frames.
  t.Limit("bots", 0, kMostBots)
      .Field("jetpack", &BotAI::jetpack)
      .Field("hip", &BotAI::hip)
      .Field("decisionTimer", &BotAI::decisionTimer)
      .Positive()
      .Field("chanceToUseJetpack", &BotAI::chanceToUseJetpack)
      .Between(0, 100)
      .Field("maxPosY", &BotAI::maxPosY)
      .Field("randomizeBy", &BotAI::randomizeBy)
      .Between(0, 1)
      .Field("useJetpack", &BotAI::useJetpack)
      .State()
      .Field("finished", &BotAI::finished)
      .State()
      .Action("GameStarted", &BotAI::GameStarted)
      .Action("Finish", &BotAI::Finish)
      .Require(
          "jetpack", [](const BotAI& b) { return b.jetpack != nullptr; },
          "needs the bot's jetpack it fires")
      .Require(
          "hip", [](const BotAI& b) { return b.hip != nullptr; },
          "needs the bot's hip, whose height it tests");
}

void BotAI::Start() {
  // Two draws in this order from the shared sequence, so a seeded run varies every bot alike.
  const float r1 = engine::Random::Range(-1.0f, 1.0f);
  const float r2 = engine::Random::Range(-1.0f, 1.0f);
  decisionTimer = decisionTimer + r1 * randomizeBy * decisionTimer;
  const float chance = static_cast<float>(chanceToUseJetpack);
  chanceToUseJetpack = static_cast<int>(chance + r2 * randomizeBy * chance);
}

void BotAI::FixedUpdate() {
  if (!jetpack) return;
  if (useJetpack)
    jetpack->Activate();
  else
    jetpack->Stop();
}

void BotAI::GameStarted() {
  // One loop at a time (a second would outlive Finish); a finished bot never races again.
  if (finished || engine::Engine::Get().IsRunning(decisionLoop)) return;
  decisionLoop = StartCoroutine(MakeDecisions());
}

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

void BotAI::WriteReport(engine::Report& report) const {
  if (!hip) return;
  report.Set("game", "botProgress." + gameObject()->name(), static_cast<double>(hip->position().z));
}

}  // namespace game
