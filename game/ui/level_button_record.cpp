/*
 * Applies a level's record to the widgets of its button, skipping those that are not assigned.
 * Show sets every state explicitly, on or off, so it can be called again with new values without a
 * reset.
 */
#include "game/ui/level_button_record.h"

#include <string>

#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

void LevelButtonRecord::Describe(engine::TypeBuilder<LevelButtonRecord>& t) {
  t.Field("placeLabel", &LevelButtonRecord::placeLabel)
      .Field("stars", &LevelButtonRecord::stars)
      .Field("earnedColor", &LevelButtonRecord::earnedColor)
      .Field("missingColor", &LevelButtonRecord::missingColor)
      .Field("currentMark", &LevelButtonRecord::currentMark)
      .Field("currentOutline", &LevelButtonRecord::currentOutline);
}

std::string PlaceText(int place) {
  if (place <= 0) return "-";
  // The last two digits decide first, because 11 to 13 take "th" whatever their last digit: 21
  // gives "21st", but 112 gives "112th".
  const int lastTwo = place % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    if (place % 10 == 1) suffix = "st";
    if (place % 10 == 2) suffix = "nd";
    if (place % 10 == 3) suffix = "rd";
  }
  return std::to_string(place) + suffix;
}

void LevelButtonRecord::Show(int bestPlace, int bestStars, bool reached, bool current) {
  if (placeLabel) {
    placeLabel->gameObject()->SetActive(reached);
    placeLabel->SetText(PlaceText(bestPlace));
  }
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    stars[i]->gameObject()->SetActive(reached);
    // Stars fill from the front of the list: with bestStars 2, indices 0 and 1 get the earned
    // colour.
    stars[i]->SetColor(static_cast<int>(i) < bestStars ? earnedColor : missingColor);
  }
  if (currentMark) currentMark->SetActive(current);
  if (currentOutline) currentOutline->SetEnabled(current);
}

}  // namespace game
