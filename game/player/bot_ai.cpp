/*
 * Flies a bot on two clocks: a coroutine decides now and then whether to fire, and every physics
 * step applies the latest decision to the jetpack, so useJetpack holds between decisions. Start
 * settles the skill and intervals that the loop then reads. GameStarted sets the race clock and
 * the lane; stall watching, width tracking and steering do nothing until then, and stop once
 * finished is set. WriteReport publishes what they gathered.
 */
#include "game/player/bot_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/flow/level_layout.h"
#include "game/flow/level_manager.h"
#include "game/player/flight_line.h"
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
      .Field("flyBand", &BotAI::flyBand)
      .Field("skill", &BotAI::skill)
      .Field("levelSkill", &BotAI::levelSkill)
      .AtLeast(-1.0)
      .Field("stallSpeed", &BotAI::stallSpeed)
      .Field("laneSteer", &BotAI::laneSteer)
      .AtLeast(0.0)
      .AtLeast(0.0)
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
  if (hip) hipBody_ = hip->gameObject()->GetComponent<engine::Rigidbody>();
  // Comes before the variation below: it replaces the whole skill, so a reaction time varied
  // earlier would be lost.
  if (flyBand) TakeLevelSkill();
  // Two draws in this order from the shared sequence, so a seeded run varies every bot alike.
  const float r1 = engine::Random::Range(-1.0f, 1.0f);
  const float r2 = engine::Random::Range(-1.0f, 1.0f);
  // With a timer of 2 s, randomizeBy 0.1 and r1 -0.5, the interval becomes 1.9 s.
  decisionTimer = decisionTimer + r1 * randomizeBy * decisionTimer;
  const float chance = static_cast<float>(chanceToUseJetpack);
  // The cast drops the fraction: 50 with randomizeBy 0.1 and r2 0.5 gives 52.5, kept as 52.
  chanceToUseJetpack = static_cast<int>(chance + r2 * randomizeBy * chance);
  skill.reactionTime = skill.reactionTime + r1 * randomizeBy * skill.reactionTime;
  if (flyBand && jetpack) jetpack->SetForwardShare(skill.pace);
}

void BotAI::TakeLevelSkill() {
  const LevelManager* levels = LevelManager::instance;
  const LevelLayout* layout = levels ? levels->CurrentLayout() : nullptr;
  // A negative levelSkill keeps the bot's own skill. The empty test also keeps the modulo below
  // from dividing by zero.
  if (!layout || levelSkill < 0 || layout->BotSkills().empty()) return;
  const std::vector<BotSkill>& skills = layout->BotSkills();
  // The index wraps: with 3 entries, levelSkill 4 takes entry 1. Sharpened returns a copy, so the
  // layout's entry stays as it was.
  skill = skills[static_cast<size_t>(levelSkill) % skills.size()].Sharpened(
      levels->HarderBotsPerLap(), levels->Lap());
}

void BotAI::FixedUpdate() {
  if (!jetpack) return;
  if (useJetpack)
    jetpack->Activate();
  else
    jetpack->Stop();
  WatchForStall();
  WatchLane();
  SteerToLane();
}

// A stall is an unbroken run of steps with forward speed under stallSpeed. One lasting from 10 s
// to 12.5 s records 2.5, and a later one of 1 s leaves that alone. The recorded z follows the hip
// while the longest stall grows.
void BotAI::WatchForStall() {
  if (raceStart_ < 0.0 || finished || !hipBody_) return;
  const double now = engine::Time::time();
  if (hipBody_->velocity().z >= stallSpeed) {
    stallSince_ = -1.0;
    return;
  }
  if (stallSince_ < 0.0) stallSince_ = now;
  if (now - stallSince_ > longestStall_) {
    longestStall_ = now - stallSince_;
    longestStallZ_ = hip->position().z;
  }
}

void BotAI::WatchLane() {
  if (raceStart_ < 0.0 || finished || !hip) return;
  widestX_ = std::max(widestX_, std::abs(hip->position().x));
}

// A damped spring towards laneX_: half the sideways speed counts as extra drift. With laneSteer
// 10, a drift of 0.4 and a speed of 0.2 push with -5; at a speed of -0.8 the force is zero, so the
// bot eases off before it reaches the lane.
void BotAI::SteerToLane() {
  if (raceStart_ < 0.0 || finished || !hipBody_ || laneSteer <= 0.0f) return;
  const float drift = hip->position().x - laneX_;
  hipBody_->AddForce(
      engine::Vec3(-(drift + hipBody_->velocity().x * 0.5f) * laneSteer, 0.0f, 0.0f));
}

void BotAI::GameStarted() {
  // One loop at a time (a second would outlive Finish); a finished bot never races again.
  if (finished || engine::Engine::Get().IsRunning(decisionLoop)) return;
  raceStart_ = engine::Time::time();
  if (hip) laneX_ = hip->position().x;
  decisionLoop = StartCoroutine(flyBand ? FlyBand() : MakeDecisions());
}

void BotAI::Finish() {
  if (finished) return;
  finished = true;
  // A bot stopped before any start keeps -1 here, and the report then leaves its finish time out.
  if (raceStart_ >= 0.0) finishSeconds_ = engine::Time::time() - raceStart_;
  if (jetpack) jetpack->ClearRagdollVelocity();
  StopCoroutine(decisionLoop);
  // FixedUpdate goes on applying the flag after the finish, so clearing it is what makes the band
  // pilot let go. The loop is stopped first, so no later decision sets it again.
  if (flyBand) useJetpack = false;
}

// Waits before it decides, so the first interval is spent firing. With a chance of 30, a draw of
// 29 fires and a draw of 30 does not.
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

engine::Coroutine BotAI::FlyBand() {
  useJetpack = true;
  for (;;) {
    co_await engine::WaitForSeconds(skill.reactionTime);
    useJetpack = DecideBand();
  }
}

// Draws a new aiming error at each decision: a cruise height of 2.6 with error 0.3 aims between
// 2.3 and 2.9. Tuning values not set here keep their defaults.
bool BotAI::DecideBand() const {
  if (!hip || !jetpack || hip->position().y >= maxPosY) return false;
  FlightLineTuning tuning;
  tuning.cruiseHeight =
      skill.cruiseHeight + engine::Random::Range(-skill.heightError, skill.heightError);
  tuning.lookAheadSeconds = skill.lookAheadSeconds;
  tuning.holdBand = skill.heightBand;
  tuning.heatLimit = 1.0f - skill.heatMargin;
  const FlightLine line(tuning);
  const engine::Vec3 at = hip->position();
  // Without a body the speed counts as zero, which leaves the shortest look-ahead and judges the
  // present height.
  const engine::Vec3 velocity = hipBody_ ? hipBody_->velocity() : engine::Vec3(0.0f);
  const float target = line.TargetHeight(at, velocity, jetpack->MaxY());
  // Passing the current decision keeps the thrust from flickering: at target 2.6 and band 0.3, a
  // firing bot lets go once its predicted height reaches 2.9, and an idle one fires below 2.3.
  return line.Thrust(useJetpack, at, velocity, target, *jetpack);
}

void BotAI::WriteReport(engine::Report& report) const {
  if (!hip) return;
  const std::string& name = gameObject()->name();
  report.Set("game", "botProgress." + name, static_cast<double>(hip->position().z));
  if (finishSeconds_ >= 0.0) report.Set("game", "botFinishSeconds." + name, finishSeconds_);
  report.Set("game", "botLongestStall." + name, longestStall_);
  report.Set("game", "botWidestX." + name, static_cast<double>(widestX_));
  if (longestStall_ > 0.0)
    report.Set("game", "botLongestStallZ." + name, static_cast<double>(longestStallZ_));
}

}  // namespace game
