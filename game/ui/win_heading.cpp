/*
 * Turns a finishing place into heading text, the medal's visibility and one tint shared by both.
 */
#include "game/ui/win_heading.h"

#include <algorithm>

#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

std::string PlaceHeading(int place) {
  if (place < 1) return "";
  if (place == 1) return "1st!";
  // Place 112 gives 12 and so stays "112th", while 122 gives 22, passes the check below and
  // becomes "122nd" by its last digit.
  const int lastTwo = place % 100;
  const char* suffix = "th";  // 11th, 12th and 13th keep "th" whatever their last digit
  if (lastTwo < 11 || lastTwo > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(place) + suffix;
}

void WinHeading::Describe(engine::TypeBuilder<WinHeading>& t) {
  t.Field("headingDisplay", &WinHeading::headingDisplay)
      .Field("medal", &WinHeading::medal)
      .Field("medalPlaces", &WinHeading::medalPlaces)
      .AtLeast(0)
      .Field("placeColors", &WinHeading::placeColors)
      .Action("SetPlace", &WinHeading::SetPlace);
}

void WinHeading::SetPlace(int place) {
  if (place < 1) return;
  if (headingDisplay) headingDisplay->SetText(PlaceHeading(place));
  if (medal) medal->gameObject()->SetActive(place <= medalPlaces);
  // Without colours the text and the medal's visibility are already updated, and both keep their
  // present tint.
  if (placeColors.empty()) return;
  // The checks above keep both subtractions from wrapping below zero. With three colours, place 2
  // takes index 1 and place 5 is held at index 2.
  const size_t index = std::min(static_cast<size_t>(place - 1), placeColors.size() - 1);
  const engine::Color color = placeColors[index];
  if (headingDisplay) headingDisplay->SetColor(color);
  if (medal) medal->SetColor(color);
}

}  // namespace game
