#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The ceiling above the course: at start it moves to x 0, `verticalSpace` above the finish
/// line, half-way between z 0 and the finish line; with `spanCourse` it is also stretched along
/// z to reach from z 0 to the finish line, whatever the level's length.
class Ceiling : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Ceiling>& t);

  /// Without a finish line it stays where the scene placed it.
  void Start() override;

 private:
  std::string finishLineTag = "FinishLine";
  float verticalSpace = 20.0f;
  bool spanCourse = false;
};

}  // namespace game
