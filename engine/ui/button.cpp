/*
 * Holds a button's interactable and pressed state, picks its tint from them and runs its click
 * actions; the EventSystem sets the pressed flag.
 */
#include "engine/ui/button.h"

#include "engine/data/registry.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable_)
      .Field("onClick", &Button::onClick_)
      .Field("normalColor", &Button::normalColor_)
      .Field("pressedColor", &Button::pressedColor_)
      .Field("disabledColor", &Button::disabledColor_)
      .Action("SetInteractable", &Button::SetInteractable)
      .Action("Click", &Button::Click);
}

void Button::OnDisable() { pressed_ = false; }

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Dropping the press means a later release does not click, even if the button is interactable
  // again by then.
  if (!on) pressed_ = false;
}

Color Button::currentTint() const {
  if (!enabled()) return Color(1.0f);
  if (!interactable_) return disabledColor_;
  return pressed_ ? pressedColor_ : normalColor_;
}

void Button::Click() {
  if (interactable_ && isActiveAndEnabled()) onClick_.Invoke();
}

}  // namespace engine
