/*
 * Draws one index at start, switches the whole group off, then switches the drawn member back on.
 * The group is either the node's children or the listed objects, never both.
 */
#include "game/camera/randomize_enable_object.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/camera/scenery_sequence.h"

namespace game {

void RandomizeEnableObject::Describe(engine::TypeBuilder<RandomizeEnableObject>& t) {
  t.Field("listOfObjects", &RandomizeEnableObject::listOfObjects)
      .Field("randomizeChildObjects", &RandomizeEnableObject::randomizeChildObjects)
      .Field("seedByLevel", &RandomizeEnableObject::seedByLevel);
}

void RandomizeEnableObject::Start() {
  ScenerySequence random(*gameObject(), seedByLevel);
  if (randomizeChildObjects) {
    engine::Node& self = node();
    // A node without children ends here; listOfObjects is not used as a fallback.
    if (self.childCount() == 0) return;
    const int index = random.Range(0, self.childCount());
    DisableChildObjects();
    self.GetChild(index)->gameObject()->SetActive(true);
    return;
  }
  if (listOfObjects.empty()) return;
  const int index = random.Range(0, static_cast<int>(listOfObjects.size()));
  DisableObjectsFromList();
  // Null entries take part in the draw, so drawing one leaves the whole list switched off.
  if (engine::GameObject* chosen = listOfObjects[index]) chosen->SetActive(true);
}

void RandomizeEnableObject::DisableChildObjects() {
  for (engine::Node* child : node().children()) child->gameObject()->SetActive(false);
}

void RandomizeEnableObject::DisableObjectsFromList() {
  for (engine::GameObject* o : listOfObjects)
    if (o) o->SetActive(false);
}

}  // namespace game
