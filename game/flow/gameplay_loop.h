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

/// True while the scene's race runs (its gameplay loop is in `Game`).
bool IsRacing();

/// The race state: when the game starts it starts every bot's decision loop and moves the
/// camera to its race set-up; when the player reaches the finish line it switches the race to
/// its ending.
class GameplayLoop : public engine::Component {
 public:
  static inline engine::Single<GameplayLoop> instance;
  static void Describe(engine::TypeBuilder<GameplayLoop>& t);
  ~GameplayLoop() override;

  void Awake() override;
  /// Listens to the game-started event and collects the bots.
  void Start() override;

  GameplayState GetGameplayState() const { return gameplayState; }
  /// The player reached the finish line: the ceiling goes, the player's jetpack is switched off
  /// and stilled, the robot hand plays "End".
  void Ending();

  void WriteReport(engine::Report& report) const override;

 private:
  void GameStart();
  void FindBots();

  GameplayState gameplayState = GameplayState::Not_Started;
  std::vector<engine::Weak<BotAI>> bots;  // collected at start
  std::string botTag = "Bot";
  Jetpack* jetpack = nullptr;
  engine::Animator* robotHandAnimator = nullptr;
  engine::GameObject* ceiling = nullptr;
};

}  // namespace game
