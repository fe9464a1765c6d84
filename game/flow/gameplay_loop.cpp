/*
 * Runs one race from its start event to its result. Start subscribes to the game manager and
 * collects the bots; the event then calls GameStart, which opens the race for Update's time limit.
 * Ending closes that state and launches WatchEnding, a coroutine that polls the manager until a
 * win or game over appears. Race timing uses game time, while the watch on the ending uses real
 * time. WriteReport can run in any state and leaves out the values that do not exist yet.
 */
#include "game/flow/gameplay_loop.h"

#include <cstdio>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "game/camera/camera_controller.h"
#include "game/finish/aim_arrow.h"
#include "game/finish/finish_line.h"
#include "game/flow/game_manager.h"
#include "game/player/bot_ai.h"
#include "game/player/jetpack.h"

namespace game {

const char* GameplayStateName(GameplayState state) {
  switch (state) {
    case GameplayState::Not_Started:
      return "Not_Started";
    case GameplayState::Game:
      return "Game";
    case GameplayState::Ending:
      return "Ending";
  }
  return "?";
}

void GameplayLoop::Describe(engine::TypeBuilder<GameplayLoop>& t) {
  t.Field("gameplayState", &GameplayLoop::gameplayState)
      .State()
      .Field("botTag", &GameplayLoop::botTag)
      .Field("jetpack", &GameplayLoop::jetpack)
      .Field("robotHandAnimator", &GameplayLoop::robotHandAnimator)
      .Field("ceiling", &GameplayLoop::ceiling)
      .Field("outOfTimeSeconds", &GameplayLoop::outOfTimeSeconds)
      .AtLeast(0.0)
      .Action("Ending", &GameplayLoop::Ending)
      // A race with no finish line could never end: a level without one is refused.
      .Needs<FinishLine>();
}

GameplayLoop::~GameplayLoop() {
  // Clears the pointer only while it still names this object, so a loop that registered later is
  // not unregistered by an older one's destruction.
  if (instance == this) instance = nullptr;
}

void GameplayLoop::Awake() { instance = this; }

void GameplayLoop::Start() {
  if (GameManager::instance) {
    // The event can outlive this component, so the listener holds a weak handle and does nothing
    // once the loop is gone.
    engine::Weak<GameplayLoop> self(this);
    GameManager::instance->GetStartGameEvent().AddListener([self] {
      if (GameplayLoop* loop = self.alive()) loop->GameStart();
    });
  }
  FindBots();
}

void GameplayLoop::Update() {
  // An empty bot list has to stop here: the search below would find nobody still racing and start
  // the countdown at once.
  if (outOfTimeSeconds <= 0.0f || gameplayState != GameplayState::Game || bots.empty()) return;
  if (lastBotFinishedAt_ < 0.0) {
    // One living bot still racing ends the check. A bot that was destroyed is skipped, so it
    // cannot hold the countdown back.
    for (const engine::Weak<BotAI>& bot : bots)
      if (bot && !bot->HasFinished()) return;
    lastBotFinishedAt_ = engine::Time::time();
  }
  // With a limit of 10 and the last bot home at game time 40, the run is lost from the first
  // update at 50 or later.
  if (engine::Time::time() - lastBotFinishedAt_ >= outOfTimeSeconds && GameManager::instance)
    GameManager::instance->GameOverFor("Out of time");
}

// The handles are weak because bots may be destroyed during the race; each use tests its handle
// first.
void GameplayLoop::FindBots() {
  bots.clear();
  for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag(botTag))
    bots.push_back(bot->GetComponent<BotAI>());
}

void GameplayLoop::GameStart() {
  gameplayState = GameplayState::Game;
  raceStart_ = engine::Time::time();
  engine::Debug::Log("Started");
  for (const engine::Weak<BotAI>& bot : bots)
    if (BotAI* b = bot.alive()) b->GameStarted();
  if (CameraController::instance) CameraController::instance->SetTargetOffset(1);
}

void GameplayLoop::Ending() {
  // Leaving the Game state also switches off the time limit in Update, so a player who has reached
  // the finish can no longer run out of time.
  gameplayState = GameplayState::Ending;
  engine::Debug::Log("Ended");
  if (ceiling) ceiling->SetActive(false);
  if (jetpack) {
    jetpack->Enable(false);
    jetpack->ClearRagdollVelocity();
  }
  if (robotHandAnimator) robotHandAnimator->SetTrigger("End");
  StartCoroutine(WatchEnding());
}

engine::Coroutine GameplayLoop::WatchEnding() {
  // Real time keeps this watch running at its normal pace even when the time scale is lowered.
  double quietSince = engine::Time::realtimeSinceStartup();
  for (;;) {
    co_await engine::WaitForSecondsRealtime(1.0);
    // Fetched again on every pass, since the manager may change or disappear while the coroutine
    // is suspended.
    const GameManager* manager = GameManager::instance;
    if (!manager || manager->CurrentGameState() == GameManager::GameState::Win ||
        manager->CurrentGameState() == GameManager::GameState::GameOver)
      co_return;
    const double now = engine::Time::realtimeSinceStartup();
    // A player who has not tapped yet keeps the aim swinging: that is a wait, not a fault.
    engine::GameObject* arrow = engine::GameObject::FindWithTag("AimArrow");
    const AimArrow* aim = arrow ? arrow->GetComponent<AimArrow>() : nullptr;
    // Each pass that sees the aim still swinging restarts the count: if it was last seen at second
    // 130, the error comes at the first check from second 190 on.
    if (aim && aim->IsAiming()) quietSince = now;
    if (now - quietSince < kEndingWatchSeconds) continue;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", kEndingWatchSeconds);
    endingError = std::string("the ending produced no result in ") + seconds +
                  " s of real time (no win, no game over); the run was ended";
    engine::Debug::LogError("game: " + endingError);
    // The coroutine returns right after this request, so the error is logged once.
    engine::Engine::Get().RequestQuit(1);
    co_return;
  }
}

void GameplayLoop::WriteReport(engine::Report& report) const {
  report.Set("game", "gameplayState", std::string(GameplayStateName(gameplayState)));
  long long finished = 0;
  for (const engine::Weak<BotAI>& bot : bots)
    if (bot && bot->HasFinished()) ++finished;
  report.Set("game", "botsFinished", finished);
  // Measured up to the moment of the report, not to the finish. The negative start value marks a
  // race that has not begun.
  if (raceStart_ >= 0.0) report.Set("game", "raceSeconds", engine::Time::time() - raceStart_);
  if (!endingError.empty()) report.Set("game", "error", endingError);
}

}  // namespace game
