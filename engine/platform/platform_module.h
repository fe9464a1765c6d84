#pragma once
#include <memory>

#include "engine/core/engine_module.h"

namespace engine {

/// The program's shell: with --headless no window (Screen is --width x --height); otherwise an
/// SDL2 window and GL context (Start fails with one line when no display can be opened) whose
/// events feed Input and the application's pause and quit moments.
std::unique_ptr<EngineModule> CreatePlatformModule();

}  // namespace engine
