#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// Tweens, camera shake, haptics, the analytics client, the social SDK layer and local date and
/// time. Start joins the frame loop (tweens and SDK completions in UpdateServices, shakes in
/// CameraEffects / RemoveCameraEffects), opens the analytics outbox in the data folder and, when
/// not headless, the haptic device; Stop flushes the analytics outbox.
std::unique_ptr<EngineModule> CreateServicesModule();

}  // namespace engine
