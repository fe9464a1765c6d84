#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Shows one object of a group at start, drawn at random: one of its node's children, or one of
/// a list of objects. An empty list leaves every object as the scene set it. Seeded by the
/// level, every play of a level shows the same one.
class RandomizeEnableObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RandomizeEnableObject>& t);
  void Start() override;

 private:
  void DisableChildObjects();
  void DisableObjectsFromList();

  std::vector<engine::GameObject*> listOfObjects;
  bool randomizeChildObjects = false;
  bool seedByLevel = false;
};

}  // namespace game
