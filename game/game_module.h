#pragma once
#include <memory>

#include "engine/core/core.h"

namespace game {

/// The game: registers every game component type (with its fields, actions and start order).
std::unique_ptr<engine::EngineModule> CreateGameModule();

}  // namespace game
