/*
 * Handles scene changes and fills in the win screen. LoadLevel leaves the chosen index on the
 * ToLoadLevelChecker and reloads through Retry, after which LevelManager picks it up at its start.
 * The reward has two ways in: SetCoinReward takes just the amount, while TellReward also passes on
 * how it came about and labels the replay and next buttons. SetPlace has to run before TellReward,
 * which hands on the place remembered there. Display parts that are not set are skipped.
 */
#include "game/flow/ui_manager.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/economy/money_text.h"
#include "game/flow/level_manager.h"
#include "game/flow/to_load_level_checker.h"
#include "game/ui/reward_count_up.h"
#include "game/ui/win_heading.h"

namespace game {

void UIManager::Describe(engine::TypeBuilder<UIManager>& t) {
  t.Needs<LevelManager>()
      .Field("winScreenCoinAnimation", &UIManager::winScreenCoinAnimation)
      .Field("coinRewardDisplay", &UIManager::coinRewardDisplay)
      .Field("scorePopUpTemplate", &UIManager::scorePopUpTemplate)
      .Field("placeDisplay", &UIManager::placeDisplay)
      .Field("dummyDamageUI", &UIManager::dummyDamageUI)
      .Field("jetpackUI", &UIManager::jetpackUI)
      .Field("winHeading", &UIManager::winHeading)
      .Field("rewardCountUp", &UIManager::rewardCountUp)
      .Field("replayDisplay", &UIManager::replayDisplay)
      .Field("nextDisplay", &UIManager::nextDisplay)
      .Action("Retry", &UIManager::Retry)
      .Action("NextLevel", &UIManager::NextLevel)
      .Action("LoadLevel", &UIManager::LoadLevel)
      .Action("WaitAndRetryWithCoins", &UIManager::WaitAndRetryWithCoins)
      .Action("ToggleMenu", &UIManager::ToggleMenu)
      .Action("Score", &UIManager::Score)
      .Action("SetCoinReward", &UIManager::SetCoinReward)
      .Action("SetPlace", &UIManager::SetPlace)
      .Action("DisableDummyUI", &UIManager::DisableDummyUI);
}

UIManager::~UIManager() {
  if (instance == this) instance = nullptr;
}

// Registered in Start, so code that runs in another component's Awake cannot count on finding it.
void UIManager::Start() { instance = this; }

// Loads the whole scene again, so LevelManager also goes through its choice of level again.
void UIManager::Retry() {
  engine::Engine& e = engine::Engine::Get();
  // A scene opened by its path (not from the build list) is reloaded by its path.
  if (e.activeSceneBuildIndex() >= 0)
    e.LoadScene(e.activeSceneBuildIndex());
  else
    e.LoadScenePath(e.activeScenePath());
}

void UIManager::NextLevel() {
  engine::Engine& e = engine::Engine::Get();
  if (e.activeSceneBuildIndex() < 0) {
    engine::Debug::Warn("game", "UIManager: the scene " + e.activeScenePath() +
                                    " is not in the build list, so no scene follows it");
    return;
  }
  // Moves on in the build list of scenes; the player's level index is not touched here.
  e.LoadScene(e.activeSceneBuildIndex() + 1);
}

// The argument is a level index as LevelManager counts them, not a scene's place in the build
// list.
void UIManager::LoadLevel(int levelBuildIndex) {
  ToLoadLevelChecker* checker = ToLoadLevelChecker::instance;
  // Without a checker the choice would be lost in the reload, so the scene is left as it is.
  if (!checker) {
    engine::Debug::Warn("game", "UIManager: no ToLoadLevelChecker keeps the chosen level " +
                                    std::to_string(levelBuildIndex) + " across the reload");
    return;
  }
  checker->toLoad = levelBuildIndex;
  // Both values must be set before Retry, because the level manager of the reloaded scene reads
  // them.
  checker->loadLevelSet = true;
  Retry();
}

void UIManager::WaitAndRetryWithCoins() {
  for (engine::GameObject* coin : winScreenCoinAnimation)
    if (coin) coin->SetActive(true);
  StartCoroutine(WaitAndRetry());
}

engine::Coroutine UIManager::WaitAndRetry() {
  // Waits in real time, so a lowered time scale does not prolong the two seconds.
  co_await engine::WaitForSecondsRealtime(2.0);
  Retry();
}

void UIManager::ToggleMenu(engine::GameObject* menu) {
  if (menu) menu->SetActive(!menu->activeSelf());
}

void UIManager::Score() {
  if (!scorePopUpTemplate) return;
  engine::GameObject* popUp =
      scorePopUpTemplate->Instantiate(engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  // Each call creates its own pop-up, and the timed removal keeps repeated scores from piling up.
  if (popUp) engine::Destroy(popUp, 2.0f);
}

void UIManager::SetCoinReward(int reward) {
  if (coinRewardDisplay) coinRewardDisplay->SetText(FormatMoney(reward));
  if (rewardCountUp) rewardCountUp->CountUp(reward);
}

// The full breakdown needs a count-up display; without one, only the amount is shown, through
// SetCoinReward.
void UIManager::TellReward(int sectionValue, float placeFactor, int reward) {
  if (coinRewardDisplay) coinRewardDisplay->SetText(FormatMoney(reward));
  if (rewardCountUp)
    rewardCountUp->Tell(sectionValue, placeFactor, place_, reward);
  else
    SetCoinReward(reward);
  // Without a level manager the button texts stay as they were, but the reward has already been
  // shown.
  LevelManager* levelManager = LevelManager::instance.Checked();
  if (!levelManager) return;
  const int level = levelManager->GetCurrentLevel();
  // At least 1, because the count is the divisor for the next level's number below.
  const int levels = std::max(1, levelManager->GetNumberOfLevels());
  const std::string kept = "KEEP " + FormatMoney(reward) + "\n";
  if (replayDisplay) replayDisplay->SetText(kept + "REPLAY LEVEL " + std::to_string(level + 1));
  // The number wraps like the level order: with eight levels, index 7 gives 8 % 8 + 1, so the
  // button names level 1, while index 2 names level 4.
  if (nextDisplay)
    nextDisplay->SetText(kept + "ON TO LEVEL " + std::to_string((level + 1) % levels + 1));
}

// False without a count-up, so a caller that waits for the telling to end is not held up.
bool UIManager::IsTellingReward() const { return rewardCountUp && rewardCountUp->Counting(); }

bool UIManager::CountsRewardIntoBalance() const {
  return rewardCountUp && rewardCountUp->IntoBalance();
}

void UIManager::SetPlace(int place) {
  // Remembered even when nothing displays it, since TellReward passes it on later.
  place_ = place;
  if (winHeading) winHeading->SetPlace(place);
  if (!placeDisplay) return;
  switch (place) {
    case 1:
      placeDisplay->SetText("1st\nPLACE");
      break;
    case 2:
      placeDisplay->SetText("2nd\nPLACE");
      break;
    case 3:
      placeDisplay->SetText("3rd\nPLACE");
      break;
    default:
      // A place outside the first three clears the text, so an earlier place does not stay on
      // screen.
      placeDisplay->SetText("");
      break;
  }
}

void UIManager::DisableDummyUI() {
  if (dummyDamageUI) dummyDamageUI->SetActive(false);
  if (jetpackUI) jetpackUI->SetActive(false);
}

}  // namespace game
