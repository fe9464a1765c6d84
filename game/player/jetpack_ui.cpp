/*
 * Drives a heat gauge and a warning icon from values the caller pushes in. Nothing here polls the
 * jetpack, so the display keeps the last report until SetOverheatingInfo is called again.
 */
#include "game/player/jetpack_ui.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

void JetpackUI::Describe(engine::TypeBuilder<JetpackUI>& t) {
  t.Field("jetpackFill", &JetpackUI::jetpackFill)
      .Field("dangerIcon", &JetpackUI::dangerIcon)
      .Field("hasOverheatedColor", &JetpackUI::hasOverheatedColor)
      .Field("hasNotOverheatedColor", &JetpackUI::hasNotOverheatedColor)
      .Require(
          "jetpackFill", [](const JetpackUI& u) { return u.jetpackFill != nullptr; },
          "needs the gauge image it fills");
}

JetpackUI::~JetpackUI() {
  // Clears the pointer only for its current holder, so a newer instance that has already published
  // itself stays reachable.
  if (instance == this) instance = nullptr;
}

void JetpackUI::Awake() { instance = this; }

void JetpackUI::SetOverheatingInfo(float currentOverheating, float maxOverheating,
                                   bool hasOverheated) {
  if (dangerIcon) dangerIcon->gameObject()->SetActive(hasOverheated);
  if (!jetpackFill) return;
  // The fill is the share of capacity left: a heat of 3 out of 4 gives 1 - 0.75 = 0.25.
  jetpackFill->SetColor(hasOverheated ? hasOverheatedColor : hasNotOverheatedColor);
  // A jetpack without capacity is always full or locked: show the gauge empty then.
  jetpackFill->SetFillAmount(maxOverheating > 0.0f ? 1.0f - currentOverheating / maxOverheating
                                                   : 0.0f);
}

}  // namespace game
