// The modules of the program. Each folder offers a Create...Module() in its module header; a
// folder that is not built yet is simply left out.
#include "app/modules.h"

#if __has_include("engine/input/input_module.h")
#include "engine/input/input_module.h"
#define HAVE_INPUT 1
#endif
#if __has_include("engine/platform/platform_module.h")
#include "engine/platform/platform_module.h"
#define HAVE_PLATFORM 1
#endif
#if __has_include("engine/physics/physics_module.h")
#include "engine/physics/physics_module.h"
#define HAVE_PHYSICS 1
#endif
#if __has_include("engine/render/render_module.h")
#include "engine/render/render_module.h"
#define HAVE_RENDER 1
#endif
#if __has_include("engine/ui/ui_module.h")
#include "engine/ui/ui_module.h"
#define HAVE_UI 1
#endif
#if __has_include("engine/audio/audio_module.h")
#include "engine/audio/audio_module.h"
#define HAVE_AUDIO 1
#endif
#if __has_include("engine/services/services_module.h")
#include "engine/services/services_module.h"
#define HAVE_SERVICES 1
#endif
#if __has_include("game/game_module.h")
#include "game/game_module.h"
#define HAVE_GAME 1
#endif

std::vector<std::unique_ptr<engine::EngineModule>> CreateModules() {
  std::vector<std::unique_ptr<engine::EngineModule>> modules;
#ifdef HAVE_PLATFORM
  modules.push_back(engine::CreatePlatformModule());
#endif
#ifdef HAVE_INPUT
  modules.push_back(engine::CreateInputModule());
#endif
#ifdef HAVE_PHYSICS
  modules.push_back(engine::CreatePhysicsModule());
#endif
#ifdef HAVE_RENDER
  modules.push_back(engine::CreateRenderModule());
#endif
#ifdef HAVE_UI
  modules.push_back(engine::CreateUiModule());
#endif
#ifdef HAVE_AUDIO
  modules.push_back(engine::CreateAudioModule());
#endif
#ifdef HAVE_SERVICES
  modules.push_back(engine::CreateServicesModule());
#endif
#ifdef HAVE_GAME
  modules.push_back(game::CreateGameModule());
#endif
  return modules;
}
