/*
 * Turns a held pointer into spaced-out pop-ups: Update adds up real time and, once the cooldown
 * has passed, spawns the prefab, reparents it and moves it to the pointer.
 */
#include "game/economy/click_to_score.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace game {

void ClickToScore::Describe(engine::TypeBuilder<ClickToScore>& t) {
  t.Field("scorePopUp", &ClickToScore::scorePopUp)
      .Field("cooldown", &ClickToScore::cooldown)
      .AtLeast(0)
      .Field("time", &ClickToScore::time)
      .State();
}

void ClickToScore::Update() {
  time += engine::Time::unscaledDeltaTime();
  if (!engine::Input::GetMouseButton(0) || time < cooldown || !scorePopUp) return;
  // Cleared before the spawn is checked, so a failed instantiation also waits out the cooldown.
  time = 0.0f;
  engine::GameObject* popUp = scorePopUp->Instantiate();
  if (!popUp) return;
  popUp->node().SetParent(&node(), true);
  if (auto* rect = popUp->GetComponent<engine::RectTransform>())
    rect->SetScreenPosition(engine::Input::mousePosition());
}

}  // namespace game
