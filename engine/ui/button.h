#pragma once
#include "engine/core/component.h"
#include "engine/core/game_event.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// A clickable element. A click is a primary press and release over the same button (the
/// EventSystem finds it through the top-most raycast-target graphic under the pointer, on the
/// button's object or a child of it). The graphic on the button's object is tinted with
/// normalColor, pressedColor while held, or disabledColor while not interactable.
/// onClick is bound from data: a list of {"target": "#id/Type", "action": "Name", "arg": ...}.
class Button : public Component {
 public:
  static void Describe(TypeBuilder<Button>& t);

  void OnDisable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// The click actions; listeners added by code run after the ones bound from data.
  GameEvent& onClick() { return onClick_; }
  /// True while a press that began on this button is held.
  bool isPressed() const { return pressed_; }
  /// The tint its graphic is drawn with now.
  Color currentTint() const;
  /// Clicks the button as the pointer would: runs onClick when interactable, active and enabled.
  void Click();

  Color normalColor() const { return normalColor_; }
  Color pressedColor() const { return pressedColor_; }
  Color disabledColor() const { return disabledColor_; }

 private:
  friend class EventSystem;
  bool interactable_ = true;
  GameEvent onClick_;
  Color normalColor_{1.0f};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  bool pressed_ = false;
};

}  // namespace engine
