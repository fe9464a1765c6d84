/*
 * Chooses one background set-up at start and puts it in force: its scenery object is switched on,
 * its fog goes to the render settings and its sky colours go to the camera controller. Start and
 * NextBG only settle the index; both then call LoadBG, which checks it and applies the set-up.
 */
#include "game/camera/background.h"

#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/camera/camera_controller.h"
#include "game/flow/level_manager.h"

namespace game {

void Background::Describe(engine::TypeBuilder<Background>& t) {
  t.Field("bgIndex", &Background::bgIndex)
      .AtLeast(0)
      .Field("randomizeBG", &Background::randomizeBG)
      .Field("backgroundByLevel", &Background::backgroundByLevel)
      .Field("backgrounds", &Background::backgrounds);
}

void Background::Start() {
  const int count = static_cast<int>(backgrounds.size());
  if (backgroundByLevel && count > 0) {
    const int level = LevelManager::instance ? LevelManager::instance->GetCurrentLevel() : 0;
    // The second modulo brings a negative level into range: with 4 set-ups, level 6 gives 2 and
    // level -1 gives (-1 + 4) % 4 = 3.
    bgIndex = (level % count + count) % count;
  } else if (randomizeBG) {
    bgIndex = engine::Random::Range(0, count);
  }
  LoadBG();
}

void Background::Update() {
  if (engine::Input::developerShortcuts() && engine::Input::GetKeyDown(engine::Key::L)) NextBG();
}

void Background::NextBG() {
  ++bgIndex;
  if (bgIndex >= static_cast<int>(backgrounds.size())) bgIndex = 0;
  LoadBG();
}

void Background::LoadBG() {
  // An empty list ends here for any index, leaving scenery, fog and sky as they were.
  if (bgIndex < 0 || bgIndex >= static_cast<int>(backgrounds.size())) {
    engine::Debug::Warn("game", "Background on " + gameObject()->name() + ": no set-up " +
                                    std::to_string(bgIndex) + " (the list holds " +
                                    std::to_string(backgrounds.size()) + ")");
    return;
  }
  const BGSetup& setup = backgrounds[bgIndex];
  // All scenery goes off before the chosen one goes on, so an object shared by two set-ups ends up
  // active.
  DisableAllBackgrounds();
  if (setup.environment) setup.environment->SetActive(true);
  engine::RenderSettings::SetFog(setup.enableFog);
  engine::RenderSettings::SetFogColor(setup.fogColor);
  engine::RenderSettings::SetFogStart(setup.fogStart);
  engine::RenderSettings::SetFogEnd(setup.fogEnd);
  if (CameraController::instance) CameraController::instance->SetGradient(setup.backgroundColor);
}

void Background::DisableAllBackgrounds() {
  for (const BGSetup& setup : backgrounds)
    if (setup.environment) setup.environment->SetActive(false);
}

}  // namespace game
