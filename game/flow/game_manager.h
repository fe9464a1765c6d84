#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

class ShowStars;

/// The game's state machine: shows the menu of the state, fires the game-started, win and
/// game-over events, sets the global time scale, starts the game on the first tap that is not
/// over the interface, and carries out the win and the game over (menus, reward, feedback, the
/// level reports).
class GameManager : public engine::Component {
 public:
  enum class GameState : int32_t { Start = 0, Play = 1, Win = 2, GameOver = 3 };

  static inline GameManager* instance = nullptr;
  static void Describe(engine::TypeBuilder<GameManager>& t);
  ~GameManager() override;

  void Awake() override;
  /// Time scale 1, then the start menu.
  void Start() override;
  /// The tap that starts the game; the secondary button wins at once (a developer shortcut,
  /// only while Input::developerShortcuts). The back key on the start screen is BackKeyQuit's.
  /// Keeps the screen awake (engine::Screen::SetKeepAwake) while the race plays with time
  /// running.
  void Update() override;

  GameState CurrentGameState() const { return gameState; }
  /// Play (unless already playing): time scale 1, the game-started event, the in-game menu,
  /// the "level_start" report.
  void StartGame();
  /// Once per run (not after a win or a game over): time scale 0, the win event and menu, the
  /// confetti, the reward (the wall's multiplier times the place's factor) shown and paid, the
  /// place's stars, haptics, the report.
  void Win();
  /// The share of the wall's value a win at `place` (1 for first) pays: its entry of
  /// `placeFactors`, the last one for places past the list, 1 with none.
  float PlaceFactor(int place) const;
  /// What a win pays for the wall's `multiplier` at `place`: the multiplier times the place's
  /// factor, rounded, and at least `minimumReward`.
  int RewardFor(int multiplier, int place) const;
  /// The stars a win at `place` earns (the last entry for places past the list; -1 with none,
  /// leaving the stars to scene data).
  int StarsFor(int place) const;
  /// Once per run: time scale 0, the game-over event and menu, the fail sound and haptic, the
  /// report.
  void GameOver();
  /// GameOver, saying why ("Burnt by lava", "All armor lost", "Out of time"): the reason is kept
  /// only when this call is the one that ends the run.
  void GameOverFor(const std::string& reason);
  /// Calls Win after `time` seconds of real time (its guard is tested then).
  void DelayWin(float time);
  /// Calls GameOver after `time` seconds of real time.
  void DelayGameOver(float time);
  /// Calls GameOverFor(reason) after `time` seconds of real time.
  void DelayGameOverFor(float time, const std::string& reason);
  /// Why the run was lost; empty before a game over or when the caller gave no reason.
  const std::string& GameOverReason() const { return gameOverReason_; }
  /// Time scale 0.
  void Pause();
  /// Time scale 0.5.
  void SlowMotionHalfSpeed();
  /// Time scale 1.
  void Continue();
  engine::GameEvent& GetStartGameEvent() { return gameStartedEvent; }
  engine::GameEvent& GetGameOverEvent() { return gameOverEvent; }
  engine::GameEvent& GetWinEvent() { return winEvent; }

  void WriteReport(engine::Report& report) const override;

 private:
  void SetupMenus();
  void TriggerEvent(const engine::GameEvent& e);
  bool IsOverUI() const;
  /// The one-based number of the level played; none without a LevelManager.
  std::optional<int> CurrentLevelNumber() const;
  engine::Coroutine DelayWinSequence(float time);
  engine::Coroutine DelayGameOverSequence(float time, std::string reason);

  GameState gameState = GameState::Start;
  engine::GameObject* gameOverMenu = nullptr;
  engine::GameObject* winMenu = nullptr;
  engine::GameObject* startMenu = nullptr;
  engine::GameObject* inGameMenu = nullptr;
  engine::GameEvent gameStartedEvent;
  engine::GameEvent winEvent;
  engine::GameEvent gameOverEvent;
  std::vector<float> placeFactors;
  int minimumReward = 0;
  std::vector<int> starsForPlace;
  ShowStars* resultStars = nullptr;

  /// The player's place at the finish line; 1 without one.
  int PlaceAtFinish() const;

  int lastReward_ = 0;  // the reward of this scene's win, for the run report
  int lastStars_ = -1;
  std::string gameOverReason_;
};

/// "Start", "Play", "Win" or "GameOver".
const char* GameStateName(GameManager::GameState state);

}  // namespace game
