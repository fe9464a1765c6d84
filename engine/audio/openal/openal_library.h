#pragma once
#include <string>

namespace engine {

/// Makes OpenAL ready on first use (on the desktop it is loaded then, so that a headless run
/// never loads the sound system's libraries); false with `error` when it cannot. Call before
/// the first OpenAL call; later calls are free.
bool LoadOpenAl(std::string& error);

}  // namespace engine
