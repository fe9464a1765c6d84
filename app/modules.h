#pragma once
#include <memory>
#include <vector>

#include "engine/core/core.h"

/// Every module built into the program, engine modules first, in the order they join the engine.
std::vector<std::unique_ptr<engine::EngineModule>> CreateModules();
