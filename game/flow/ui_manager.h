#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace engine {
class TextLabel;
}

namespace game {

class RewardCountUp;
class WinHeading;

/// The way out of a run (retry, next scene, a level chosen on the level-select screen, an
/// automatic retry after the coin animation) and the texts of the result screens. Published at
/// start, not at creation.
class UIManager : public engine::Component {
 public:
  static inline engine::Single<UIManager> instance;
  static void Describe(engine::TypeBuilder<UIManager>& t);
  ~UIManager() override;

  void Start() override;

  /// Reloads the active scene.
  void Retry();
  /// Loads the scene after the active one in the build list.
  void NextLevel();
  /// Plays the level with index `levelBuildIndex` after reloading the scene.
  void LoadLevel(int levelBuildIndex);
  /// Shows the win screen's coins, then retries after 2 s of real time.
  void WaitAndRetryWithCoins();
  /// Flips the active flag of `menu`.
  void ToggleMenu(engine::GameObject* menu);
  /// A score pop-up at the origin, removed 2 s of game time later.
  void Score();
  /// "$" followed by the reward, then the win screen's count-up of it when there is one.
  void SetCoinReward(int reward);
  /// The win screen's account of the reward: the section's value, the place's factor and the
  /// reward counting up (into the balance when the count-up says so), and the result buttons'
  /// labels, each saying what it gives. Without a count-up it is SetCoinReward.
  void TellReward(int sectionValue, float placeFactor, int reward);
  /// True when the win screen counts the reward into the balance itself (the balance is to
  /// hold it until then).
  bool CountsRewardIntoBalance() const;
  /// True while the win screen is telling the reward.
  bool IsTellingReward() const;
  /// "1st\nPLACE", "2nd\nPLACE", "3rd\nPLACE", or nothing for other places; the win screen's
  /// heading, when there is one, gets the place too.
  void SetPlace(int place);
  /// Hides the race-time damage display and jetpack gauge.
  void DisableDummyUI();

 private:
  engine::Coroutine WaitAndRetry();

  std::vector<engine::GameObject*> winScreenCoinAnimation;
  engine::TextLabel* coinRewardDisplay = nullptr;
  engine::Prefab* scorePopUpTemplate = nullptr;
  engine::TextLabel* placeDisplay = nullptr;
  engine::GameObject* dummyDamageUI = nullptr;
  engine::GameObject* jetpackUI = nullptr;
  WinHeading* winHeading = nullptr;
  RewardCountUp* rewardCountUp = nullptr;
  engine::TextLabel* replayDisplay = nullptr;  // the win screen's replay button
  engine::TextLabel* nextDisplay = nullptr;    // the win screen's next-level button

  int place_ = 0;  // the place given by the finish; 0 before one
};

}  // namespace game
