// The modules of the program. Each library offers a Create...Module() in its module header.
#include "app/modules.h"

#include "engine/audio/audio_module.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/platform_module.h"
#include "engine/render/render_module.h"
#include "engine/services/services_module.h"
#include "engine/ui/ui_module.h"
#include "game/game_module.h"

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
