/*
 * Reports a finished run by reading the player's progress from the race bar, turning it into whole
 * percent and comparing it with the stored best for the current level. Show does all the work in
 * one call: it reads the old best, saves a better result, then places the markers and writes the
 * line. The markers and text use the best from before this run, so the order of reading and saving
 * matters.
 */
#include "game/ui/game_over_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/services/save_load_manager.h"
#include "game/ui/progress_bar.h"

namespace game {

void GameOverScreen::Describe(engine::TypeBuilder<GameOverScreen>& t) {
  t.Needs<GameManager>()
      .Needs<LevelManager>()
      .Needs<SaveLoadManager>()
      .Field("reasonDisplay", &GameOverScreen::reasonDisplay)
      .Field("raceProgress", &GameOverScreen::raceProgress)
      .Field("reachedFill", &GameOverScreen::reachedFill)
      .Field("reachedMarker", &GameOverScreen::reachedMarker)
      .Field("bestMarker", &GameOverScreen::bestMarker)
      .Field("distanceDisplay", &GameOverScreen::distanceDisplay)
      .Field("minX", &GameOverScreen::minX)
      .Field("maxX", &GameOverScreen::maxX)
      .Field("bestKey", &GameOverScreen::bestKey)
      .Action("Show", &GameOverScreen::Show);
}

void GameOverScreen::PlaceMarker(engine::RectTransform* marker, float share) const {
  if (!marker) return;
  // Maps share 0 to minX and 1 to maxX, keeping the height: with -100 and 100, a share of 0.25
  // lands at -50.
  marker->SetAnchoredPosition({minX + share * (maxX - minX), marker->anchoredPosition().y});
}

void GameOverScreen::Show() {
  if (reasonDisplay)
    reasonDisplay->SetText(GameManager::instance.Ask(
        std::string(), [](GameManager& game) { return game.GameOverReason(); }));
  const float progress = raceProgress ? raceProgress->PlayerProgress() : 0.0f;
  // Rounding down keeps an unfinished run from reading as complete: 0.999 gives 99, not 100.
  const int reached = static_cast<int>(std::floor(engine::Clamp01(progress) * 100.0f));
  const std::string key =
      bestKey + std::to_string(LevelManager::instance.Ask(
                    0, [](LevelManager& levels) { return levels.GetCurrentLevel(); }));
  SaveLoadManager* store = SaveLoadManager::instance.Checked();
  // -1 stands for no stored run, which keeps a first try distinct from an earlier best of 0%.
  const int best = std::clamp(store ? store->Load(key, -1) : -1, -1, 100);
  if (store && reached > best) store->Save(key, reached);

  if (reachedFill) reachedFill->SetFillAmount(reached / 100.0f);
  PlaceMarker(reachedMarker, reached / 100.0f);
  if (bestMarker) {
    bestMarker->gameObject()->SetActive(best >= 0);
    // The marker is hidden when there is no best; the lower bound of 0 keeps its position on the
    // bar even then.
    PlaceMarker(bestMarker, std::max(best, 0) / 100.0f);
  }
  if (!distanceDisplay) return;
  std::string line = std::to_string(reached) + "% of the way";
  if (best < 0)
    line += " - your first try";
  else if (reached > best)
    line += " - a new best!";
  else
    line += " - best " + std::to_string(best) + "%";
  distanceDisplay->SetText(line);
}

}  // namespace game
