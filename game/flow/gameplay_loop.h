#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Animator;
}

namespace game {

class BotAI;
class Jetpack;

enum class GameplayState : int32_t { Not_Started = 0, Game = 1, Ending = 2 };
/// "Not_Started", "Game" or "Ending".
const char* GameplayStateName(GameplayState state);

/// The race state: when the game starts it starts every bot's decision loop and moves the
/// camera to its race set-up; when the player reaches the finish line it switches the race to
/// its ending. A player still racing `outOfTimeSeconds` of game time after the last bot
/// finished loses the run "Out of time" (never with 0).
class GameplayLoop : public engine::Component {
 public:
  static inline GameplayLoop* instance = nullptr;
  static void Describe(engine::TypeBuilder<GameplayLoop>& t);
  ~GameplayLoop() override;

  void Awake() override;
  /// Listens to the game-started event and collects the bots.
  void Start() override;
  /// The out-of-time rule.
  void Update() override;

  GameplayState GetGameplayState() const { return gameplayState; }
  /// The player reached the finish line: the ceiling goes, the player's jetpack is switched off
  /// and stilled, the robot hand plays "End".
  void Ending();

  void WriteReport(engine::Report& report) const override;

  /// Real seconds an ending may go without a result while no aim waits for the player's tap:
  /// far past its longest sequence (the finish line's, then the shot's flight and the win's
  /// delay). Past them the run ends with an error, so that nothing waits on it forever.
  static constexpr double kEndingWatchSeconds = 60.0;

 private:
  void GameStart();
  void FindBots();
  engine::Coroutine WatchEnding();

  GameplayState gameplayState = GameplayState::Not_Started;
  std::vector<engine::Weak<BotAI>> bots;  // collected at start
  std::string botTag = "Bot";
  Jetpack* jetpack = nullptr;
  engine::Animator* robotHandAnimator = nullptr;
  engine::GameObject* ceiling = nullptr;
  float outOfTimeSeconds = 0.0f;

  double raceStart_ = -1.0;          // game time of the race's start; -1 before
  double lastBotFinishedAt_ = -1.0;  // game time when every bot had finished; -1 before
  std::string endingError;           // why the ending was given up, for the report
};

}  // namespace game
