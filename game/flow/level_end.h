#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace game {

/// The end of a level layout. At creation (the layout is created by the level manager before
/// the other starts of the scene) it moves the scene's finish line, and with it everything that
/// snaps to the finish line, to its own place: each layout sets where its race ends.
class LevelEnd : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LevelEnd>& t);
  void Awake() override;

 private:
  std::string finishLineTag = "FinishLine";
};

}  // namespace game
