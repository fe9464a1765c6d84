/*
 * Chooses a level, creates its layout and moves the finish area to match. Start must count the
 * layouts before LoadLevel, because wrapping an index and finding its lap both divide by that
 * count. LoadLevel takes a choice waiting in the ToLoadLevelChecker first and the stored level
 * otherwise, and SpawnLevel then uses the result as an index into the list. NextLevel changes only
 * the index and the save; the layout in the scene stays until a later Start.
 */
#include "game/flow/level_manager.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/flow/level_layout.h"
#include "game/flow/to_load_level_checker.h"
#include "game/services/save_load_manager.h"

namespace game {

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
  t.Needs<SaveLoadManager>()
      .Field("numberOfLevels", &LevelManager::numberOfLevels)
      .State()
      .Field("levelKey", &LevelManager::levelKey)
      .Field("currentLevel", &LevelManager::currentLevel)
      .State()
      .Field("reachedLevelKey", &LevelManager::reachedLevelKey)
      .Field("reachedLevel", &LevelManager::reachedLevel)
      .State()
      .Field("toLoadLevelChecker", &LevelManager::toLoadLevelChecker)
      .Field("levelCounterDisplay", &LevelManager::levelCounterDisplay)
      .Field("levels", &LevelManager::levels)
      .Field("currentLevelRef", &LevelManager::currentLevelRef)
      .State()
      .Field("testing", &LevelManager::testing)
      .Field("testLevel", &LevelManager::testLevel)
      .AtLeast(0)
      .Field("rewardGrowthPerLevel", &LevelManager::rewardGrowthPerLevel)
      .AtLeast(0)
      .Field("finishArea", &LevelManager::finishArea)
      .Field("harderBotsPerLap", &LevelManager::harderBotsPerLap)
      .Between(0.0, 1.0)
      .Action("NextLevel", &LevelManager::NextLevel);
}

LevelManager::~LevelManager() {
  if (instance == this) instance = nullptr;
}

void LevelManager::Awake() { instance = this; }

void LevelManager::Start() {
  numberOfLevels = static_cast<int>(levels.size());
  // A test level skips the save and the wrapping, so an index outside the list reaches SpawnLevel
  // unchanged and ends in its warning.
  if (testing)
    currentLevel = testLevel;
  else
    LoadLevel();
  SpawnLevel();
}

float LevelManager::RewardFactor(int level) const {
  // With a growth of 0.25, level 4 gives 1 + 0.25 x 4 = 2. A negative level counts as level 0 and
  // gives 1.
  return std::max(0.0f, 1.0f + rewardGrowthPerLevel * static_cast<float>(std::max(0, level)));
}

int LevelManager::LapOf(int level) const {
  // Guards the division as well as the meaning. With eight layouts, levels 0 to 7 are lap 0 and
  // level 8 starts lap 1.
  if (numberOfLevels <= 0 || level < 0) return 0;
  return level / numberOfLevels;
}

// The remainder of a negative number is negative in C++, hence the second step: with eight
// layouts, -1 gives -1, then 7, and 7 is kept; 10 gives 2, then 10, then 2 again.
int LevelManager::Reduced(int level) const {
  if (numberOfLevels <= 0) return level;
  // A negative stored level (a damaged save) still names a layout.
  return (level % numberOfLevels + numberOfLevels) % numberOfLevels;
}

void LevelManager::ShowLevelNumber() {
  if (levelCounterDisplay)
    levelCounterDisplay->SetText("Level " + std::to_string(currentLevel + 1));
}

void LevelManager::LoadLevel() {
  SaveLoadManager* store = SaveLoadManager::instance.Checked();
  if (!store) return;
  if (numberOfLevels <= 0)
    engine::Debug::Warn(
        "game", "LevelManager on " + gameObject()->name() + ": the list of level layouts is empty");
  reachedLevel = store->Load(reachedLevelKey, 0);
  ToLoadLevelChecker* checker = ToLoadLevelChecker::instance;
  if (!checker || !checker->loadLevelSet) {
    const int stored = store->Load(levelKey, 0);
    currentLevel = Reduced(stored);
    // Taken from the stored number, because the reduced index no longer tells how many passes lie
    // behind it.
    lap_ = LapOf(stored);
    ShowLevelNumber();
    if (toLoadLevelChecker) toLoadLevelChecker->Instantiate();
    return;
  }
  // The choice is kept unreduced until it has been saved and its lap found. With eight layouts, a
  // choice of 10 is stored as 10, gives lap 1 and plays layout 2.
  currentLevel = checker->toLoad;
  // A level the player has not reached, given on the command line, unlocks nothing.
  if (checker->storeChoice || currentLevel <= reachedLevel) SaveLevel();
  lap_ = LapOf(currentLevel);
  currentLevel = Reduced(currentLevel);
  ShowLevelNumber();
  // The choice is used up here, so a later reload without a new one goes back to the stored level.
  checker->loadLevelSet = false;
  checker->storeChoice = true;
}

void LevelManager::SaveLevel() {
  SaveLoadManager* store = SaveLoadManager::instance.Checked();
  if (!store) return;
  store->Save(levelKey, currentLevel);
  // The reached level only rises: with 5 reached, choosing level 3 stores 3 as the level to play
  // and leaves 5 in place. The reachedLevel field keeps the value read at start.
  if (currentLevel > reachedLevel) store->Save(reachedLevelKey, currentLevel);
}

void LevelManager::NextLevel() {
  ++currentLevel;
  SaveLevel();
}

uint32_t LevelManager::CurrentLayoutSignature() const {
  // The index can stand one past the list: NextLevel on the last of eight layouts makes it 8 until
  // the next load wraps it.
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size()) || !levels[currentLevel])
    return 0;
  return levels[currentLevel]->textHash();
}

void LevelManager::SpawnLevel() {
  if (levels.empty()) return;
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size()) ||
      !levels[currentLevel]) {
    engine::Debug::Warn("game", "LevelManager on " + gameObject()->name() + ": no level layout " +
                                    std::to_string(currentLevel) + " (the list holds " +
                                    std::to_string(levels.size()) + ")");
    return;
  }
  currentLevelRef = levels[currentLevel]->Instantiate(engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  // Points into the created layout, so it is valid only as long as that object lives.
  layout_ = currentLevelRef ? currentLevelRef->GetComponent<LevelLayout>() : nullptr;
  PlaceFinishArea();
}

void LevelManager::PlaceFinishArea() {
  // A distance of zero means the layout sets no finish of its own, so the finish area stays where
  // it is.
  if (!layout_ || layout_->FinishZ() <= 0.0f) return;
  if (!finishArea) {
    engine::Debug::Warn("game", "LevelManager on " + gameObject()->name() +
                                    ": no finishArea to move to the layout's finish line");
    return;
  }
  // Only z changes; the area keeps its sideways position and its height.
  engine::Vec3 at = finishArea->position();
  at.z = layout_->FinishZ();
  finishArea->SetPosition(at);
}

void LevelManager::WriteReport(engine::Report& report) const {
  report.Set("game", "level", static_cast<long long>(currentLevel));
  report.Set("game", "lap", static_cast<long long>(lap_));
  if (layout_) report.Set("game", "finishZ", static_cast<double>(layout_->FinishZ()));
}

}  // namespace game
