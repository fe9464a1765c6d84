/*
 * Sorts its children by position at start: child 0 becomes the model that Hit hides, and later
 * children with a DestructibleElementPart get a pointer to this element.
 */
#include "game/obstacles/destructible_element.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/obstacles/destructible_element_part.h"

namespace game {

void DestructibleElement::Describe(engine::TypeBuilder<DestructibleElement>& t) {
  t.Field("destructRadius", &DestructibleElement::destructRadius)
      .AtLeast(0)
      .Field("destructForce", &DestructibleElement::destructForce)
      .AtLeast(0)
      .Field("destructUpwardModifier", &DestructibleElement::destructUpwardModifier);
}

void DestructibleElement::Start() {
  const std::vector<engine::Node*>& children = node().children();
  for (size_t i = 0; i < children.size(); ++i) {
    // A piece placed first would be taken for the intact model and never get its parent.
    if (i == 0) {
      wholeObjectGFX = children[i];
      continue;
    }
    if (auto* part = children[i]->gameObject()->GetComponent<DestructibleElementPart>())
      part->SetParent(this);
  }
}

// Does nothing before Start or without children, as the pointer is then null.
void DestructibleElement::Hit() {
  if (wholeObjectGFX) wholeObjectGFX->gameObject()->SetActive(false);
}

}  // namespace game
