#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

class Jetpack;

/// A bot's pilot: from the game's start, a decision loop decides every `decisionTimer` seconds
/// of game time, by chance and never at or above `maxPosY`, whether the bot fires its jetpack
/// during the next interval; each physics step the bot fires or idles by that decision.
class BotAI : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BotAI>& t);
  /// Bots one scene or template may hold.
  static constexpr int kMostBots = 16;

  /// Varies the interval and the chance by up to `randomizeBy` either way.
  void Start() override;
  /// One Activate or Stop on the bot's jetpack, by the current decision.
  void FixedUpdate() override;

  /// Starts the decision loop (its first decision always fires) and keeps its handle.
  void GameStarted();
  /// Stops the bot at the finish line: clears its ragdoll's velocity and ends the decision loop.
  /// Once only; the last decision stays in force.
  void Finish();
  /// True once Finish has run.
  bool HasFinished() const { return finished; }
  /// The current decision.
  bool WantsJetpack() const { return useJetpack; }
  /// Seconds of game time between decisions (after the variation at start).
  float DecisionTimer() const { return decisionTimer; }
  /// Percent chance of firing in an interval (after the variation at start).
  int ChanceToUseJetpack() const { return chanceToUseJetpack; }

  /// Adds the bot's progress (its hip's z) to the run report.
  void WriteReport(engine::Report& report) const override;

 private:
  engine::Coroutine MakeDecisions();

  Jetpack* jetpack = nullptr;
  engine::Node* hip = nullptr;
  float decisionTimer = 0.0f;
  int chanceToUseJetpack = 0;
  float maxPosY = 0.0f;
  float randomizeBy = 0.1f;
  bool useJetpack = false;
  engine::CoroutineHandle decisionLoop;
  bool finished = false;
};

}  // namespace game
