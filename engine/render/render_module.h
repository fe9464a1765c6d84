#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// Registers MeshRenderer, Camera, DirectionalLight, FogSettings, SkyGradient, ParticleSystem,
/// TrailRenderer, SpriteRenderer, Animator and WorldText, and adds the drawing phase (GL into
/// the platform's window, or headless). Saves --screenshot at the end of the run.
std::unique_ptr<EngineModule> CreateRenderModule();
/// Registers the render component types and their records (done by the module; tests call it).
void RegisterRenderTypes();

}  // namespace engine
