#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
class Outline;
class TextLabel;
}  // namespace engine

namespace game {

/// What a level-select button shows of its level: the best place ("1st" ... , "-" before a win)
/// and the stars won (earned ones in `earnedColor`, the rest in `missingColor`), both hidden while
/// the level is not reached, and on the level that plays next `currentMark` and the button's
/// `currentOutline`.
class LevelButtonRecord : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LevelButtonRecord>& t);

  /// Shows a level's record; `bestPlace` and `bestStars` 0 for a level never won.
  void Show(int bestPlace, int bestStars, bool reached, bool current);

 private:
  engine::TextLabel* placeLabel = nullptr;
  std::vector<engine::Image*> stars;
  engine::Color earnedColor{1.0f, 0.82f, 0.2f, 1.0f};
  engine::Color missingColor{1.0f, 1.0f, 1.0f, 0.25f};
  engine::GameObject* currentMark = nullptr;
  engine::Outline* currentOutline = nullptr;
};

/// "1st", "2nd", "3rd", then "4th" and on; "-" for 0 (no place).
std::string PlaceText(int place);

}  // namespace game
