/*
 * Keeps the best place and the most stars for each level in the settings store. Start subscribes
 * to the win event, and each win starts RecordWin, which waits one frame and then writes only
 * improvements. The two static readers use the same keys, so other screens can ask for a record
 * without an instance of this component.
 */
#include "game/flow/level_records.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/storage/storage.h"
#include "game/finish/finish_line.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/ui/show_stars.h"

namespace game {

namespace {
// The level index is appended to these, so level 3 keeps its place under "LevelBestPlace3".
const char* const kBestPlaceKey = "LevelBestPlace";
const char* const kBestStarsKey = "LevelBestStars";
}  // namespace

void LevelRecords::Describe(engine::TypeBuilder<LevelRecords>& t) {
  t.Field("finishLine", &LevelRecords::finishLine).Field("stars", &LevelRecords::stars);
}

void LevelRecords::Start() {
  if (!GameManager::instance) return;
  engine::Weak<LevelRecords> self(this);
  GameManager::instance->GetWinEvent().AddListener([self] {
    if (LevelRecords* records = self.alive()) records->StartCoroutine(records->RecordWin());
  });
}

// A negative stored number reads as 0, the same as no record.
int LevelRecords::BestPlace(int levelIndex) {
  return std::max(
      0, engine::SettingsStore::Current().GetInt(kBestPlaceKey + std::to_string(levelIndex), 0));
}

int LevelRecords::BestStars(int levelIndex) {
  return std::max(
      0, engine::SettingsStore::Current().GetInt(kBestStarsKey + std::to_string(levelIndex), 0));
}

engine::Coroutine LevelRecords::RecordWin() {
  // Read a frame later: whatever the win sets (its stars among them) is set by then, in whatever
  // order the win's listeners run.
  co_await engine::NextFrame();
  if (!LevelManager::instance) co_return;
  const int level = LevelManager::instance->GetCurrentLevel();
  engine::SettingsStore& store = engine::SettingsStore::Current();
  const int place = finishLine ? finishLine->PlaceAtFinish() : 0;
  // Lower is better, but 0 means none on both sides: an empty record accepts any real place, and a
  // result of 0 is never written. A stored 3 gives way to 2, while a stored 2 stays when the
  // player comes third.
  if (place > 0 && (BestPlace(level) == 0 || place < BestPlace(level)))
    store.SetInt(kBestPlaceKey + std::to_string(level), place);
  const int starCount = stars ? stars->StarsShown() : 0;
  if (starCount > BestStars(level)) store.SetInt(kBestStarsKey + std::to_string(level), starCount);
}

}  // namespace game
