/*
 * Answers taps on a disabled button with a fading sideways shake and a sound. Update runs the
 * whole cycle: it matches the lock icon to the button's state, looks for a tap, then advances the
 * shake from the remaining time. The rest position and remaining time carry the shake between
 * frames, and OnDisable uses them to undo a shake cut short.
 */
#include "game/ui/locked_tap_shake.h"

#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/services/sfx_controller.h"

namespace game {

void LockedTapShake::Describe(engine::TypeBuilder<LockedTapShake>& t) {
  t.Field("lockIcon", &LockedTapShake::lockIcon)
      .Field("shakeDistance", &LockedTapShake::shakeDistance)
      .AtLeast(0)
      .Field("shakeTime", &LockedTapShake::shakeTime)
      .Positive()
      .Field("shakesPerSecond", &LockedTapShake::shakesPerSecond)
      .AtLeast(0);
}

bool LockedTapShake::TappedThisFrame() const {
  if (!engine::Input::GetMouseButtonDown(0)) return false;
  const engine::Graphic* hit = engine::EventSystem::Raycast(engine::Input::mousePosition());
  // The hit may be a child such as a label or icon, so its ancestors are searched for this node.
  for (const engine::Node* n = hit ? &hit->node() : nullptr; n; n = n->parent())
    if (n == &node()) return true;
  return false;
}

void LockedTapShake::SetOffset(float x) {
  engine::Vec3 p = node().localPosition();
  p.x = restX + x;
  node().SetLocalPosition(p);
}

void LockedTapShake::Update() {
  const engine::Button* button = GetComponent<engine::Button>();
  const bool locked = button && !button->interactable();
  if (lockIcon && lockIcon->activeSelf() != locked) lockIcon->SetActive(locked);
  if (locked && TappedThisFrame()) {
    // The rest position is taken only when standing still. A second tap mid-shake would otherwise
    // record a displaced x, and the button would drift.
    if (!isShaking()) restX = node().localPosition().x;
    shakeLeft = shakeTime;
    if (SFXController::instance) SFXController::instance->SFX();
  }
  if (!isShaking()) return;
  shakeLeft -= engine::Time::unscaledDeltaTime();
  if (shakeLeft <= 0.0f) {
    shakeLeft = 0.0f;
    SetOffset(0.0f);
    return;
  }
  // A sine that dies away as the shake runs out.
  const float elapsed = shakeTime - shakeLeft;
  // With the default distance 16 and time 0.3, the swing is limited to 8 units halfway through.
  const float fade = shakeLeft / shakeTime;
  SetOffset(shakeDistance * fade * std::sin(elapsed * shakesPerSecond * 2.0f * 3.14159265f));
}

void LockedTapShake::OnDisable() {
  if (!isShaking()) return;
  shakeLeft = 0.0f;
  SetOffset(0.0f);
}

}  // namespace game
