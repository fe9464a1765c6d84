#include "game/flow/gameplay_loop.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "game/camera/camera_controller.h"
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
      .Action("Ending", &GameplayLoop::Ending);
}

GameplayLoop::~GameplayLoop() {
  if (instance == this) instance = nullptr;
}

void GameplayLoop::Awake() { instance = this; }

void GameplayLoop::Start() {
  if (GameManager::instance) {
    engine::Weak<GameplayLoop> self(this);
    GameManager::instance->GetStartGameEvent().AddListener([self] {
      if (GameplayLoop* loop = self.alive()) loop->GameStart();
    });
  }
  FindBots();
}

void GameplayLoop::FindBots() {
  bots.clear();
  for (engine::GameObject* bot : engine::GameObject::FindGameObjectsWithTag(botTag))
    bots.push_back(bot->GetComponent<BotAI>());
}

void GameplayLoop::GameStart() {
  gameplayState = GameplayState::Game;
  engine::Debug::Log("Started");
  for (const engine::Weak<BotAI>& bot : bots)
    if (BotAI* b = bot.alive()) b->GameStarted();
  if (CameraController::instance) CameraController::instance->SetTargetOffset(1);
}

void GameplayLoop::Ending() {
  gameplayState = GameplayState::Ending;
  engine::Debug::Log("Ended");
  if (ceiling) ceiling->SetActive(false);
  if (jetpack) {
    jetpack->Enable(false);
    jetpack->ClearRagdollVelocity();
  }
  if (robotHandAnimator) robotHandAnimator->SetTrigger("End");
}

void GameplayLoop::WriteReport(engine::Report& report) const {
  report.Set("game", "gameplayState", std::string(GameplayStateName(gameplayState)));
  long long finished = 0;
  for (const engine::Weak<BotAI>& bot : bots)
    if (bot && bot->HasFinished()) ++finished;
  report.Set("game", "botsFinished", finished);
}

}  // namespace game
