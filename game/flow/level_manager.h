#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace engine {
class TextLabel;
}

namespace game {

class LevelLayout;

/// Decides at start which level to play (the stored level modulo the number of layouts, or the
/// level chosen on the level-select screen), shows its number and creates its layout at the
/// origin, and moves the finish area to where the layout's `LevelLayout` puts the finish line.
/// Levels run in a fixed cyclic order; "ReachedLevel" keeps the highest index stored. Rewards
/// grow with the level: the wall's values are multiplied by 1 + rewardGrowthPerLevel x the level
/// index (0 keeps every level's values as set).
class LevelManager : public engine::Component {
 public:
  static inline engine::Single<LevelManager> instance;
  static void Describe(engine::TypeBuilder<LevelManager>& t);
  ~LevelManager() override;

  void Awake() override;
  void Start() override;

  /// Zero-based index of the level being played.
  int GetCurrentLevel() const { return currentLevel; }
  /// The fingerprint of the current level's layout file (0 when there is no such layout): what a
  /// kept run of the level was flown on.
  uint32_t CurrentLayoutSignature() const;
  /// What the wall's values are multiplied by on the level with index `level` (at least 0).
  float RewardFactor(int level) const;
  /// The reached level read at start.
  int GetLevelReached() const { return reachedLevel; }
  int GetNumberOfLevels() const { return numberOfLevels; }
  void SetNumberOfLevels(int nol) { numberOfLevels = nol; }
  /// The data of the layout created at start; null without one.
  const LevelLayout* CurrentLayout() const { return layout_; }
  /// How many times the player has gone round the levels before this one (0 on the first
  /// pass, 1 from level 9 on with eight layouts).
  int Lap() const { return lap_; }
  /// How much better the bots fly with each lap (0..1; 0: the same bots every lap).
  float HarderBotsPerLap() const { return harderBotsPerLap; }
  /// Advances the level and stores it; it is played after the next scene load.
  void NextLevel();

  void WriteReport(engine::Report& report) const override;

 private:
  void LoadLevel();
  void SaveLevel();
  void SpawnLevel();
  void PlaceFinishArea();
  /// `level` reduced modulo the number of layouts (unchanged when there are none).
  int Reduced(int level) const;
  /// How many whole passes through the layouts a stored `level` has made.
  int LapOf(int level) const;
  void ShowLevelNumber();

  int numberOfLevels = 1;
  std::string levelKey = "Level";
  int currentLevel = 0;
  std::string reachedLevelKey = "ReachedLevel";
  int reachedLevel = 0;
  engine::Prefab* toLoadLevelChecker = nullptr;
  engine::TextLabel* levelCounterDisplay = nullptr;
  std::vector<engine::Prefab*> levels;
  engine::GameObject* currentLevelRef = nullptr;
  bool testing = false;
  int testLevel = 0;
  engine::Node* finishArea = nullptr;
  float harderBotsPerLap = 0.0f;
  float rewardGrowthPerLevel = 0.0f;

  const LevelLayout* layout_ = nullptr;
  int lap_ = 0;
};

}  // namespace game
