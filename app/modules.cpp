// The modules of the program. Each library offers a Create...Module() in its module header.
#include "app/modules.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/services/services.h"
#include "engine/ui/ui.h"
#include "game/game_module.h"

// The order of the pushes is the order in which main registers and starts the modules. It stops
// the started ones in reverse, so after a full start the game module is stopped first, while the
// engine modules are still running.
std::vector<std::unique_ptr<engine::EngineModule>> CreateModules() {
  std::vector<std::unique_ptr<engine::EngineModule>> modules;
  modules.push_back(engine::CreatePlatformModule());
  modules.push_back(engine::CreateInputModule());
  modules.push_back(engine::CreatePhysicsModule());
  modules.push_back(engine::CreateRenderModule());
  modules.push_back(engine::CreateUiModule());
  modules.push_back(engine::CreateAudioModule());
  modules.push_back(engine::CreateServicesModule());
  modules.push_back(game::CreateGameModule());
  return modules;
}
