#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class ProgressBar;

/// The game-over screen's account of the run: why it ended (the game manager's reason) and how
/// far the player got, as a bar with a marker where the run ended and one at the best run of
/// this level so far, and a line with both shares of the way. The best share is stored per level
/// under bestKey followed by the level index, in whole percent, when a run beats it.
class GameOverScreen : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<GameOverScreen>& t);

  /// Tells the run that just ended (bound to the game-over event).
  void Show();

 private:
  void PlaceMarker(engine::RectTransform* marker, float share) const;

  engine::TextLabel* reasonDisplay = nullptr;
  ProgressBar* raceProgress = nullptr;  // the race's bar, which knows how far the player got
  engine::Image* reachedFill = nullptr;
  engine::RectTransform* reachedMarker = nullptr;
  engine::RectTransform* bestMarker = nullptr;
  engine::TextLabel* distanceDisplay = nullptr;
  float minX = -100.0f;
  float maxX = 100.0f;
  std::string bestKey = "BestProgress";
};

}  // namespace game
