/*
 * Drives a run from the start menu through play to a win or a game over, with `gameState` deciding
 * which requests still count. A change of state sets the state and the time scale first, then
 * fires its event, swaps the menus and reports the level. Win also turns the place from FinishLine
 * and the multiplier from MultiplierWall into stars and money. The delayed endings wait in
 * coroutines and pass the same guards, so the first ending to arrive stands.
 */
#include "game/flow/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/economy/money_manager.h"
#include "game/finish/finish_line.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/level_manager.h"
#include "game/flow/ui_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"
#include "game/ui/show_stars.h"
#include "game/ui/ui_confetti.h"

namespace game {

using engine::Input;
using engine::Time;

const char* GameStateName(GameManager::GameState state) {
  switch (state) {
    case GameManager::GameState::Start:
      return "Start";
    case GameManager::GameState::Play:
      return "Play";
    case GameManager::GameState::Win:
      return "Win";
    case GameManager::GameState::GameOver:
      return "GameOver";
  }
  // Reached only by a value that is none of the enumerators, such as a number cast to the type.
  return "?";
}

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
  t.Field("gameState", &GameManager::gameState)
      .State()
      .Field("gameOverMenu", &GameManager::gameOverMenu)
      .Field("winMenu", &GameManager::winMenu)
      .Field("startMenu", &GameManager::startMenu)
      .Field("inGameMenu", &GameManager::inGameMenu)
      .Field("gameStartedEvent", &GameManager::gameStartedEvent)
      .Field("winEvent", &GameManager::winEvent)
      .Field("gameOverEvent", &GameManager::gameOverEvent)
      .Field("placeFactors", &GameManager::placeFactors)
      .AtLeast(0.0)
      .Field("minimumReward", &GameManager::minimumReward)
      .AtLeast(0.0)
      .Field("starsForPlace", &GameManager::starsForPlace)
      .AtLeast(0.0)
      .Field("resultStars", &GameManager::resultStars)
      .Action("StartGame", &GameManager::StartGame)
      .Action("Win", &GameManager::Win)
      .Action("GameOver", &GameManager::GameOver)
      .Action("DelayWin", &GameManager::DelayWin)
      .Action("DelayGameOver", &GameManager::DelayGameOver)
      .Action("Pause", &GameManager::Pause)
      .Action("SlowMotionHalfSpeed", &GameManager::SlowMotionHalfSpeed)
      .Action("Continue", &GameManager::Continue);
}

GameManager::~GameManager() {
  if (instance == this) instance = nullptr;
}

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
  // The time scale is global and both endings leave it at 0, so a scene started after one would
  // stand still without this reset.
  Time::SetTimeScale(1.0f);
  SetupMenus();
}

void GameManager::Update() {
  if (Input::GetMouseButtonDown(0) && gameState == GameState::Start && !IsOverUI()) StartGame();
  // A race is watched, not touched, for long stretches: the screen stays on while it runs, and
  // may dim again on the pause menu (time stopped) and the other menus.
  engine::Screen::SetKeepAwake(gameState == GameState::Play && Time::timeScale() > 0.0f);
  if (Input::developerShortcuts() && Input::GetMouseButtonDown(1)) Win();
}

bool GameManager::IsOverUI() const {
  // Judged where the press came down, on the interface as it stood then: a quick tap on a
  // panel's close button hides the panel before this Update runs, and must not start the race.
  return engine::EventSystem::IsPressOverGameObject();
}

void GameManager::SetupMenus() {
  // Every menu goes off before one goes on, so an object that serves two states still ends up
  // active.
  for (engine::GameObject* menu : {startMenu, inGameMenu, gameOverMenu, winMenu})
    if (menu) menu->SetActive(false);
  engine::GameObject* shown = nullptr;
  switch (gameState) {
    case GameState::Start:
      shown = startMenu;
      break;
    case GameState::Play:
      shown = inGameMenu;
      break;
    case GameState::Win:
      shown = winMenu;
      break;
    case GameState::GameOver:
      shown = gameOverMenu;
      break;
  }
  if (shown) shown->SetActive(true);
}

void GameManager::TriggerEvent(const engine::GameEvent& e) { e.Invoke(); }

std::optional<int> GameManager::CurrentLevelNumber() const {
  if (!LevelManager::instance) return std::nullopt;
  // LevelManager counts from 0, so its level 0 is reported as 1.
  return LevelManager::instance->GetCurrentLevel() + 1;
}

void GameManager::StartGame() {
  if (gameState == GameState::Play) return;
  gameState = GameState::Play;
  Time::SetTimeScale(1.0f);
  // Listeners run with the state already at Play but with the start menu still showing, since the
  // menus change afterwards.
  TriggerEvent(gameStartedEvent);
  SetupMenus();
  const std::optional<int> level = CurrentLevelNumber();
  if (level && AnalyticsManager::instance) AnalyticsManager::instance->SendLevelStart(*level);
}

void GameManager::Win() {
  // A delayed win that comes due after a game over stops here, before it can pay or report
  // anything.
  if (gameState == GameState::Win || gameState == GameState::GameOver) return;
  // Set before the event fires, so a listener that calls Win or GameOver again returns at the
  // guard.
  gameState = GameState::Win;
  Time::SetTimeScale(0.0f);
  // The stars first: what listens to the win (the level's records) reads them.
  const int place = PlaceAtFinish();
  lastStars_ = StarsFor(place);
  // A count of -1 means that no stars are configured, and the display is then left alone.
  if (resultStars && lastStars_ >= 0) resultStars->SetStars(lastStars_);
  TriggerEvent(winEvent);
  SetupMenus();
  if (UIConfetti::instance) UIConfetti::instance->PlayConfetti();
  // Without a wall in play no reward is paid or told, and `lastReward_` stays 0. With a wall that
  // was never hit, the multiplier is its initial 1.
  if (MultiplierWall::instance) {
    const int section = MultiplierWall::instance->GetMultiplier();
    const float placeFactor = PlaceFactor(place);
    const int reward = RewardFor(section, place);
    lastReward_ = reward;
    // Stored at once; a win screen that tells the reward counts it into the balance at the end.
    if (MoneyManager::instance) {
      if (UIManager::instance && UIManager::instance->CountsRewardIntoBalance())
        MoneyManager::instance->ChangeMoneyShownLater(reward, "reward");
      else
        MoneyManager::instance->ChangeMoneyFor(reward, "reward");
    }
    if (UIManager::instance) UIManager::instance->TellReward(section, placeFactor, reward);
  }
  if (VibrationController::instance) VibrationController::instance->SuccessVibration();
  const std::optional<int> level = CurrentLevelNumber();
  if (level && AnalyticsManager::instance) AnalyticsManager::instance->SendLevelEnd(*level, true);
}

int GameManager::PlaceAtFinish() const {
  engine::GameObject* line = engine::GameObject::FindWithTag("FinishLine");
  const FinishLine* finish = line ? line->GetComponent<FinishLine>() : nullptr;
  // The finish line gives 0 until the player has entered it, so a win before that, such as the
  // developer shortcut, counts as first place.
  return finish ? std::max(1, finish->PlaceAtFinish()) : 1;
}

float GameManager::PlaceFactor(int place) const {
  if (placeFactors.empty()) return 1.0f;
  // The place is raised to 1 before the subtraction, because 0 minus 1 would wrap to a huge
  // unsigned index and select the last entry. With factors 1, 0.5 and 0.25, place 2 reads index 1
  // and gives 0.5, while place 7 is held at index 2 and gives 0.25.
  return placeFactors[std::clamp<size_t>(static_cast<size_t>(std::max(place, 1)) - 1, 0,
                                         placeFactors.size() - 1)];
}

int GameManager::RewardFor(int multiplier, int place) const {
  const double factor = PlaceFactor(place);
  // Halves round away from zero: a multiplier of 5 at factor 0.5 is 2.5 and pays 3. With a
  // `minimumReward` of 10 the same win pays 10.
  const int reward = static_cast<int>(std::lround(static_cast<double>(multiplier) * factor));
  return std::max(reward, minimumReward);
}

int GameManager::StarsFor(int place) const {
  // The empty list has to leave early, since its size minus 1 would wrap and the clamp would let
  // an index through.
  if (starsForPlace.empty()) return -1;
  return starsForPlace[std::clamp<size_t>(static_cast<size_t>(std::max(place, 1)) - 1, 0,
                                          starsForPlace.size() - 1)];
}

void GameManager::GameOver() { GameOverFor(""); }

void GameManager::GameOverFor(const std::string& reason) {
  if (gameState == GameState::Win || gameState == GameState::GameOver) return;
  // Stored after the guard and before the event, so a late call cannot replace the reason and
  // listeners can already read it.
  gameOverReason_ = reason;
  gameState = GameState::GameOver;
  Time::SetTimeScale(0.0f);
  TriggerEvent(gameOverEvent);
  SetupMenus();
  if (SFXController::instance) SFXController::instance->Fail();
  if (VibrationController::instance) VibrationController::instance->FailureVibration();
  const std::optional<int> level = CurrentLevelNumber();
  if (level && AnalyticsManager::instance) AnalyticsManager::instance->SendLevelEnd(*level, false);
}

void GameManager::DelayWin(float time) { StartCoroutine(DelayWinSequence(time)); }
void GameManager::DelayGameOver(float time) { DelayGameOverFor(time, ""); }
void GameManager::DelayGameOverFor(float time, const std::string& reason) {
  StartCoroutine(DelayGameOverSequence(time, reason));
}

engine::Coroutine GameManager::DelayWinSequence(float time) {
  // Real time keeps the wait running in slow motion and while the time scale is 0. The state is
  // not looked at until Win is called.
  co_await engine::WaitForSecondsRealtime(time);
  Win();
}

// `reason` is taken by value because the coroutine outlives the call that started it. A reference
// to the caller's string, such as the temporary made in DelayGameOver, would dangle once the wait
// is over.
engine::Coroutine GameManager::DelayGameOverSequence(float time, std::string reason) {
  co_await engine::WaitForSecondsRealtime(time);
  GameOverFor(reason);
}

void GameManager::Pause() { Time::SetTimeScale(0.0f); }
void GameManager::SlowMotionHalfSpeed() { Time::SetTimeScale(0.5f); }
// Returns to full speed even if the pause began in slow motion, as the earlier scale is not
// remembered.
void GameManager::Continue() { Time::SetTimeScale(1.0f); }

void GameManager::WriteReport(engine::Report& report) const {
  report.Set("game", "state", std::string(GameStateName(gameState)));
  report.Set("game", "lastReward", static_cast<long long>(lastReward_));
  // The reason and the stars appear only when there is something to tell, whereas the reward is
  // written even when it is 0.
  if (!gameOverReason_.empty()) report.Set("game", "gameOverReason", gameOverReason_);
  if (lastStars_ >= 0) report.Set("game", "stars", static_cast<long long>(lastStars_));
}

}  // namespace game
