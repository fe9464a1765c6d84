#pragma once
#include <string>

namespace engine {

/// Loads SDL2 on first use (the program does not load it at start: a headless run never needs
/// it); false with `error` when it cannot. Call before the first SDL call; later calls are free.
bool LoadSdl(std::string& error);

}  // namespace engine
