/*
 * Switches the canvas to rendering through a camera at start and hands it the object found by tag;
 * without a canvas it does nothing.
 */
#include "game/camera/setup_canvas.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

void SetupCanvas::Describe(engine::TypeBuilder<SetupCanvas>& t) {
  t.Field("canvas", &SetupCanvas::canvas).Field("uiCamTag", &SetupCanvas::uiCamTag);
}

void SetupCanvas::Start() {
  if (!canvas) return;
  canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(engine::GameObject::FindWithTag(uiCamTag));
}

}  // namespace game
