#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/node.h"
#include "engine/data/registry.h"

namespace game {

class Jetpack;

/// A bot's pilot: from the game's start, a decision loop decides every `decisionTimer` seconds
/// of game time, by chance and never at or above `maxPosY`, whether the bot fires its jetpack
/// during the next interval.
class BotAI : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BotAI>& t);

  /// Starts the decision loop (its first decision always fires) and keeps its handle.
  void GameStarted();
  /// Stops the bot at the finish line: clears its ragdoll's velocity and ends the decision loop.
  /// Once only; the last decision stays in force.
  void Finish();
  /// True once Finish has run.
  bool HasFinished() const { return finished; }
  /// The current decision.
  bool WantsJetpack() const { return useJetpack; }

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
