/*
 * Walks an element through targetPosList in a coroutine. targetPosIndex marks the target in
 * progress, and LoadPositionSettings copies that entry into targetPos and moveSpeed, which Animate
 * steers by. OnEnable resets the index and the copy before it starts the coroutine.
 */
#include "game/ui/ui_position_animation.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/ui/ui_motion_step.h"

namespace game {

void UIPositionAnimation::Describe(engine::TypeBuilder<UIPositionAnimation>& t) {
  t.Field("targetPosList", &UIPositionAnimation::targetPosList)
      .Field("startDeley", &UIPositionAnimation::startDeley)
      .AtLeast(0)
      .Action("SetPositionTarget", &UIPositionAnimation::SetPositionTarget);
}

void UIPositionAnimation::Awake() {
  uiRect = &node();
  defaultPos = uiRect->localPosition();
}

void UIPositionAnimation::OnEnable() {
  targetPosIndex = 0;
  LoadPositionSettings(0);
  StartCoroutine(Animate());
}

void UIPositionAnimation::SetStartPos(const engine::Vec3& pos) {
  defaultPos = pos;
  node().SetLocalPosition(pos);
}

void UIPositionAnimation::SetPositionTarget(engine::GameObject* target) {
  if (targetPosList.empty() || !target) return;
  // Only the list entry changes: with three entries, a call during the first takes effect once the
  // index reaches 2 and that entry is copied.
  targetPosList.back().targetPos = target->node().localPosition();
}

void UIPositionAnimation::LoadPositionSettings(int index) {
  // Animate passes an index one past the end after the last target; the old copy then stays and
  // the loop ends.
  if (index >= static_cast<int>(targetPosList.size())) return;
  targetPos = targetPosList[index].targetPos;
  moveSpeed = targetPosList[index].moveSpeed;
}

engine::Coroutine UIPositionAnimation::Animate() {
  co_await engine::WaitForSecondsRealtime(startDeley);
  // Read after the delay, so a start position set during the wait still counts.
  uiRect->SetLocalPosition(defaultPos);
  while (targetPosIndex < static_cast<int>(targetPosList.size())) {
    if (HasReached(uiRect->localPosition(), targetPos)) {
      ++targetPosIndex;
      LoadPositionSettings(targetPosIndex);
    } else {
      uiRect->SetLocalPosition(engine::MoveTowards(uiRect->localPosition(), targetPos,
                                                   moveSpeed * engine::Time::unscaledDeltaTime()));
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
