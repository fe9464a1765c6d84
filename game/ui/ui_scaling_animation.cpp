/*
 * Steps the local scale through targetScaleList with a coroutine started at each enabling.
 * OnEnable loads the first target before the coroutine starts, and Animate loads the next on each
 * arrival, so targetScale and scalingSpeed hold the step in progress.
 */
#include "game/ui/ui_scaling_animation.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/ui/ui_motion_step.h"

namespace game {

void UIScalingAnimation::Describe(engine::TypeBuilder<UIScalingAnimation>& t) {
  t.Field("targetScaleList", &UIScalingAnimation::targetScaleList);
}

void UIScalingAnimation::Awake() {
  uiRect = &node();
  defaultScale = uiRect->localScale();
}

void UIScalingAnimation::OnEnable() {
  targetScaleIndex = 0;
  LoadScalingSettings(0);
  StartCoroutine(Animate());
}

void UIScalingAnimation::LoadScalingSettings(int index) {
  // Past the end the last values stay loaded; the loop in Animate then stops on the index.
  if (index >= static_cast<int>(targetScaleList.size())) return;
  targetScale = targetScaleList[index].targetScale;
  scalingSpeed = targetScaleList[index].scalingSpeed;
}

engine::Coroutine UIScalingAnimation::Animate() {
  // Going back to the scale recorded in Awake makes every run start alike, whatever size the last
  // one left.
  uiRect->SetLocalScale(defaultScale);
  while (targetScaleIndex < static_cast<int>(targetScaleList.size())) {
    if (HasReached(uiRect->localScale(), targetScale)) {
      ++targetScaleIndex;
      LoadScalingSettings(targetScaleIndex);
    } else {
      uiRect->SetLocalScale(engine::MoveTowards(uiRect->localScale(), targetScale,
                                                scalingSpeed * engine::Time::unscaledDeltaTime()));
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
