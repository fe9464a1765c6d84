/*
 * Awake stores the node, and Update turns it by speed times unscaled frame time, which keeps the
 * turn rate independent of frame rate: at 90 degrees per second, a 0.02 s frame turns 1.8 degrees.
 */
#include "game/ui/ui_rotate.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void UIRotate::Describe(engine::TypeBuilder<UIRotate>& t) {
  t.Field("xRotationSpeed", &UIRotate::xRotationSpeed)
      .Field("yRotationSpeed", &UIRotate::yRotationSpeed)
      .Field("zRotationSpeed", &UIRotate::zRotationSpeed);
}

void UIRotate::Awake() { uiRect = &node(); }

void UIRotate::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  uiRect->Rotate({xRotationSpeed * dt, yRotationSpeed * dt, zRotationSpeed * dt});
}

}  // namespace game
