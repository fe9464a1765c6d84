#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class TextLabel;
}

namespace game {

/// Writes a value into a pop-up's label.
class ScorePopUpValueSetter : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ScorePopUpValueSetter>& t);

  /// "+" and the digits for a positive score; the digits alone (with a minus sign) otherwise.
  void Set(int score);
  /// The text unchanged.
  void Set(const std::string& score);

 private:
  engine::TextLabel* scorePopUpDisplay = nullptr;
};

}  // namespace game
