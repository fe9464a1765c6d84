#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
}

namespace game {

/// One final set-up of a level: the root of its scene objects (inactive until picked), and where
/// the aim arrow stands and swings for it.
struct FinalMiniGames {
  static void Describe(engine::RecordBuilder<FinalMiniGames>& t);

  engine::GameObject* target = nullptr;
  engine::Vec3 aimArrowPosition{0.0f};
  float minY = 0.0f;
  float maxY = 0.0f;
};

}  // namespace game
