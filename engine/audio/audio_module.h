#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// Sound: clips ("clip:" assets), AudioSource components and the mixer over OpenAL Soft, silent
/// when headless or without a sound device.
std::unique_ptr<EngineModule> CreateAudioModule();

}  // namespace engine
