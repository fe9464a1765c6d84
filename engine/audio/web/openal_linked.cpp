// In the browser OpenAL is part of the page's own code (over WebAudio): nothing to load.
#include "engine/audio/openal/openal_library.h"

namespace engine {

bool LoadOpenAl(std::string& /*error*/) { return true; }

}  // namespace engine
