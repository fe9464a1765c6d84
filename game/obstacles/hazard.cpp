#include "game/obstacles/hazard.h"

#include <algorithm>
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/flow/game_manager.h"

namespace game {

namespace {
// A layer the hazard can meet the player on (one of the 32, by the field's range): one the
// project's layer table names when the project has one (a layer of no object never touches the
// player).
bool InLayerTable(int32_t layer) {
  if (layer < 0 || layer > 31) return false;
  engine::PhysicsSettings settings;
  std::string error;  // a project file with a mistake stops the program at start
  if (!engine::PhysicsSettings::Read(engine::Project::Section("physics"), engine::Project::file(),
                                     settings, error))
    return true;
  const auto& names = settings.layerNames;
  const bool tableGiven =
      std::any_of(names.begin() + 1, names.end(), [](const std::string& n) { return !n.empty(); });
  return !tableGiven || !names[static_cast<size_t>(layer)].empty();
}
}  // namespace

void Hazard::Describe(engine::TypeBuilder<Hazard>& t) {
  t.Field("playerLayer", &Hazard::playerLayer)
      .Between(0, 31)
      .Field("gameOverReason", &Hazard::gameOverReason)
      .Require(
          "playerLayer", [](const Hazard& h) { return InLayerTable(h.playerLayer); },
          "is not a layer of the project's layer table: the hazard could never meet the player");
}

void Hazard::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->layer() != playerLayer) return;
  if (GameManager::instance) GameManager::instance->GameOverFor(gameOverReason);
}

}  // namespace game
