#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace game {

/// "1st!" for a win in first place, else the ordinal alone ("2nd", "3rd", "4th", "11th",
/// "22nd"); empty for a place below 1 (a run that never reached the finish line).
std::string PlaceHeading(int place);

/// The win screen's heading: the place the player finished in, as a shout, and for a place on
/// the podium a medal tinted by that place. Until a place is given the heading keeps the text
/// its label was made with and the medal stays as it is (a win without a finish, such as the
/// developer's instant win).
class WinHeading : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WinHeading>& t);

  /// Shows `place` (1 for first) on the heading, shows the medal for places up to medalPlaces
  /// and hides it for the others, and tints both with the place's colour; a place below 1
  /// changes nothing.
  void SetPlace(int place);

 private:
  engine::TextLabel* headingDisplay = nullptr;
  engine::Image* medal = nullptr;
  int medalPlaces = 3;
  // One colour per place from first on; places beyond the list take its last colour.
  std::vector<engine::Color> placeColors;
};

}  // namespace game
