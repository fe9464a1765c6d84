/*
 * Reads the primary button straight from the input, with no raycast, and deactivates its own
 * object on a press.
 */
#include "game/ui/hide_on_tap.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"

namespace game {

void HideOnTap::Describe(engine::TypeBuilder<HideOnTap>&) {}

void HideOnTap::Update() {
  if (engine::Input::GetMouseButtonDown(0)) gameObject()->SetActive(false);
}

}  // namespace game
