// The modules of the program. Each library offers a Create...Module() in its module header;
// app/CMakeLists.txt says which libraries are built (HAVE_<LIBRARY>).
#include "app/modules.h"

#ifdef HAVE_ENGINE_INPUT
#include "engine/input/input_module.h"
#endif
#ifdef HAVE_ENGINE_PLATFORM
#include "engine/platform/platform_module.h"
#endif
#ifdef HAVE_ENGINE_PHYSICS
#include "engine/physics/physics_module.h"
#endif
#ifdef HAVE_ENGINE_RENDER
#include "engine/render/render_module.h"
#endif
#ifdef HAVE_ENGINE_UI
#include "engine/ui/ui_module.h"
#endif
#ifdef HAVE_ENGINE_AUDIO
#include "engine/audio/audio_module.h"
#endif
#ifdef HAVE_ENGINE_SERVICES
#include "engine/services/services_module.h"
#endif
#ifdef HAVE_GAME
#include "game/game_module.h"
#endif

std::vector<std::unique_ptr<engine::EngineModule>> CreateModules() {
  std::vector<std::unique_ptr<engine::EngineModule>> modules;
#ifdef HAVE_ENGINE_PLATFORM
  modules.push_back(engine::CreatePlatformModule());
#endif
#ifdef HAVE_ENGINE_INPUT
  modules.push_back(engine::CreateInputModule());
#endif
#ifdef HAVE_ENGINE_PHYSICS
  modules.push_back(engine::CreatePhysicsModule());
#endif
#ifdef HAVE_ENGINE_RENDER
  modules.push_back(engine::CreateRenderModule());
#endif
#ifdef HAVE_ENGINE_UI
  modules.push_back(engine::CreateUiModule());
#endif
#ifdef HAVE_ENGINE_AUDIO
  modules.push_back(engine::CreateAudioModule());
#endif
#ifdef HAVE_ENGINE_SERVICES
  modules.push_back(engine::CreateServicesModule());
#endif
#ifdef HAVE_GAME
  modules.push_back(game::CreateGameModule());
#endif
  return modules;
}
