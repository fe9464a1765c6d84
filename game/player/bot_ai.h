#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/player/bot_skill.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Jetpack;

/// A bot's pilot. From the game's start a decision loop decides whether the bot fires its
/// jetpack until the next decision, and each physics step the bot fires or idles by that
/// decision; never at or above `maxPosY`. Two pilots:
/// - the coin flip (`flyBand` off): every `decisionTimer` seconds, fire by chance;
/// - the band pilot (`flyBand` on): every `skill.reactionTime` seconds it reads the stretch
///   ahead as the built-in player does (a low gate, a lava strip, a hanging breaker), aims for
///   a height (its cruising height, a little off by `skill.heightError`, or the way through)
///   and holds or lets go around it, keeping `skill.heatMargin` of its heat in reserve. The
///   level's layout may give each bot its skill (`levelSkill` picks the entry); a finished
///   band pilot lets go and lands.
class BotAI : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BotAI>& t);
  /// Bots one scene or template may hold.
  static constexpr int kMostBots = 16;

  /// Varies the interval and the chance by up to `randomizeBy` either way (the band pilot: its
  /// reaction time), after taking the level's skill for this bot.
  void Start() override;
  /// One Activate or Stop on the bot's jetpack, by the current decision; watches for stalls.
  void FixedUpdate() override;

  /// Starts the decision loop (its first decision always fires) and keeps its handle.
  void GameStarted();
  /// Stops the bot at the finish line: clears its ragdoll's velocity and ends the decision loop.
  /// Once only; the coin flip's last decision stays in force, the band pilot lets go.
  void Finish();
  /// True once Finish has run.
  bool HasFinished() const { return finished; }
  /// The current decision.
  bool WantsJetpack() const { return useJetpack; }
  /// Seconds of game time between decisions (after the variation at start).
  float DecisionTimer() const { return decisionTimer; }
  /// Percent chance of firing in an interval (after the variation at start).
  int ChanceToUseJetpack() const { return chanceToUseJetpack; }
  /// The band pilot's skill in use (after the level's and the variation at start).
  const BotSkill& Skill() const { return skill; }
  /// Seconds of game time from the race's start to the finish line; -1 before it.
  double FinishSeconds() const { return finishSeconds_; }

  /// Adds the bot's progress (its hip's z), its finish time and its longest stall to the run
  /// report.
  void WriteReport(engine::Report& report) const override;

 private:
  engine::Coroutine MakeDecisions();
  engine::Coroutine FlyBand();
  /// The band pilot's decision for the moment.
  bool DecideBand() const;
  void TakeLevelSkill();
  void WatchForStall();
  void WatchLane();
  void SteerToLane();

  Jetpack* jetpack = nullptr;
  engine::Node* hip = nullptr;
  float decisionTimer = 0.0f;
  int chanceToUseJetpack = 0;
  float maxPosY = 0.0f;
  float randomizeBy = 0.1f;
  bool useJetpack = false;
  engine::CoroutineHandle decisionLoop;
  bool finished = false;
  bool flyBand = false;
  BotSkill skill;
  int levelSkill = -1;
  float stallSpeed = 1.0f;
  float laneSteer = 0.0f;  // newtons per metre that pull the hip back to its lane across the track

  engine::Rigidbody* hipBody_ = nullptr;
  double raceStart_ = -1.0;
  float laneX_ = 0.0f;
  double finishSeconds_ = -1.0;
  double stallSince_ = -1.0;
  double longestStall_ = 0.0;
  float longestStallZ_ = 0.0f;
  float widestX_ = 0.0f;  // the hip's farthest from the track's middle (x 0) while racing
};

}  // namespace game
