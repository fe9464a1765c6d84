#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// The physics module: registers Rigidbody, the colliders and the joints, and adds the physics
/// world (set up from the "physics" section of project data) to the engine.
std::unique_ptr<EngineModule> CreatePhysicsModule();

/// Registers the physics component types (the module does it; tests call it themselves).
void RegisterPhysicsTypes();

}  // namespace engine
