/*
 * Slides an element from an offset back to rest in a coroutine started by OnEnable, using the node
 * and resting position that Awake records first.
 */
#include "game/ui/ui_fade_in_motion.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/ui/ui_motion_step.h"

namespace game {

void UIFadeInMotion::Describe(engine::TypeBuilder<UIFadeInMotion>& t) {
  t.Field("startOffset", &UIFadeInMotion::startOffset)
      .Field("motionSpeed", &UIFadeInMotion::motionSpeed)
      .AtLeast(0);
}

void UIFadeInMotion::Awake() {
  uiRect = &node();
  // Recorded once and not on each enable, so a slide cut short halfway does not shift the resting
  // position of the next one.
  uiPosition = uiRect->localPosition();
}

void UIFadeInMotion::OnEnable() { StartCoroutine(Animate()); }

engine::Coroutine UIFadeInMotion::Animate() {
  uiRect->SetLocalPosition(uiPosition + startOffset);
  while (!HasReached(uiRect->localPosition(), uiPosition)) {
    uiRect->SetLocalPosition(engine::MoveTowards(uiRect->localPosition(), uiPosition,
                                                 motionSpeed * engine::Time::unscaledDeltaTime()));
    co_await engine::NextFrame();
  }
}

}  // namespace game
