#include "game/obstacles/hazard.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/flow/game_manager.h"

namespace game {

void Hazard::Describe(engine::TypeBuilder<Hazard>& t) {
  t.Field("playerLayer", &Hazard::playerLayer)
      .Between(0, 31)
      .Field("gameOverReason", &Hazard::gameOverReason);
}

void Hazard::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->layer() != playerLayer) return;
  if (GameManager::instance) GameManager::instance->GameOverFor(gameOverReason);
}

}  // namespace game
