#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// One background: its scenery, the scene's fog while it is in use, and the sky colours (top
/// first) handed to the camera's sky gradient.
struct BGSetup {
  static void Describe(engine::RecordBuilder<BGSetup>& t);

  engine::GameObject* environment = nullptr;
  bool enableFog = false;
  engine::Color fogColor{1.0f};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  std::vector<engine::Color> backgroundColor;
};

}  // namespace game
