#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// Pointer, touch and key input, with recording and replay (--record, --replay).
std::unique_ptr<EngineModule> CreateInputModule();

}  // namespace engine
