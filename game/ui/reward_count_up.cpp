/*
 * Presents a reward as a timed sequence: explanatory rows first, then a number that climbs to the
 * total. Tell and CountUp both cancel a running count, pack their input into a Story and start the
 * Count coroutine, or show the final sum at once when the object is inactive. Count waits in real
 * time and writes each amount through Show. With intoBalance set, Tell's path ends by asking the
 * money manager to count up its held money.
 */
#include "game/ui/reward_count_up.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_text.h"
#include "game/ui/win_heading.h"

namespace game {

void RewardCountUp::Describe(engine::TypeBuilder<RewardCountUp>& t) {
  // The money manager is required only by a display that passes its reward on to the balance.
  t.NeedsWhen<MoneyManager>([](const RewardCountUp& r) { return r.intoBalance; })
      .Field("rewardDisplay", &RewardCountUp::rewardDisplay)
      .Field("multiplierDisplay", &RewardCountUp::multiplierDisplay)
      .Field("baseReward", &RewardCountUp::baseReward)
      .AtLeast(0)
      .Field("multiplierDelay", &RewardCountUp::multiplierDelay)
      .AtLeast(0)
      .Field("countUpSeconds", &RewardCountUp::countUpSeconds)
      .AtLeast(0)
      .Field("sectionDisplay", &RewardCountUp::sectionDisplay)
      .Field("placeFactorDisplay", &RewardCountUp::placeFactorDisplay)
      .Field("startDelay", &RewardCountUp::startDelay)
      .AtLeast(0)
      .Field("intoBalance", &RewardCountUp::intoBalance)
      .Action("CountUp", &RewardCountUp::CountUp);
}

void RewardCountUp::Awake() {
  // The rows start hidden because Count reveals them one at a time.
  for (engine::GameObject* row : {multiplierDisplay, sectionDisplay, placeFactorDisplay})
    if (row) row->SetActive(false);
}

void RewardCountUp::Tell(int sectionValue, float placeFactor, int place, int reward) {
  // A previous count must stop first, or two coroutines would write different amounts to the same
  // label.
  if (counting_) StopCoroutine(counting_);
  counting_ = {};
  running_ = false;
  for (engine::GameObject* row : {multiplierDisplay, sectionDisplay, placeFactorDisplay})
    if (row) row->SetActive(false);
  // There is no animation on an inactive object, but the total is still shown and the balance step
  // still happens, so neither depends on visibility.
  if (!gameObject()->activeInHierarchy()) {
    Show(reward);
    IntoTheBalance();
    return;
  }
  Story story;
  story.reward = reward;
  story.account = true;
  story.sectionValue = sectionValue;
  story.placeFactor = placeFactor;
  story.place = place;
  running_ = true;
  counting_ = StartCoroutine(Count(story));
}

void RewardCountUp::Reveal(engine::GameObject* row, const std::string& text) {
  if (!row) return;
  // The text is set before the row appears, so it does not come up with its old wording.
  if (auto* label = row->GetComponent<engine::TextLabel>()) label->SetText(text);
  row->SetActive(true);
}

void RewardCountUp::IntoTheBalance() {
  if (intoBalance)
    MoneyManager::instance.With([](MoneyManager& money) { money.CountUpHeldMoney(); });
}

void RewardCountUp::CountUp(int reward) {
  if (counting_) StopCoroutine(counting_);
  counting_ = {};
  running_ = false;
  // Only a whole multiple gets a multiplier row: with a base of 50, a reward of 150 gives 3, while
  // 120 gives 0 and counts up without the row.
  const bool multiplied = baseReward > 0 && reward > baseReward && reward % baseReward == 0;
  if (multiplierDisplay) multiplierDisplay->SetActive(false);
  // Nothing to count up to for the base itself or less; nor on a screen that is not shown.
  if (reward <= baseReward || !gameObject()->activeInHierarchy()) {
    Show(reward);
    return;
  }
  Story story;
  story.reward = reward;
  story.multiplier = multiplied ? reward / baseReward : 0;
  running_ = true;
  counting_ = StartCoroutine(Count(story));
}

// The story is taken by value because the caller's local is gone by the time the coroutine resumes
// from a wait.
engine::Coroutine RewardCountUp::Count(Story story) {
  const int reward = story.reward;
  long long from = 0;
  if (story.account) {
    shown_ = 0;
    if (rewardDisplay) rewardDisplay->SetText("");
    co_await engine::WaitForSecondsRealtime(startDelay);
    Reveal(sectionDisplay, "WALL " + FormatMoney(story.sectionValue));
    co_await engine::WaitForSecondsRealtime(multiplierDelay);
    // A place below 1 means there is none to tell, so the row and its pause are both skipped.
    if (story.place >= 1) {
      std::string ordinal = PlaceHeading(story.place);
      // A closing exclamation mark is dropped because the word PLACE follows.
      if (!ordinal.empty() && ordinal.back() == '!') ordinal.pop_back();
      char factor[32];
      // The %g format leaves out trailing zeros, so 2.0 reads "2" and 1.5 stays "1.5".
      std::snprintf(factor, sizeof factor, "%g", static_cast<double>(story.placeFactor));
      Reveal(placeFactorDisplay, ordinal + " PLACE \xC3\x97" + factor);
      co_await engine::WaitForSecondsRealtime(multiplierDelay);
    }
  } else if (story.multiplier > 0) {
    from = baseReward;
    Show(from);
    co_await engine::WaitForSecondsRealtime(multiplierDelay);
    Reveal(multiplierDisplay, "x" + std::to_string(story.multiplier));
    co_await engine::WaitForSecondsRealtime(multiplierDelay);
  }
  // The count is worked out afresh from the elapsed time each frame and lands on the reward
  // itself, so no rounding piles up on the way.
  float elapsed = 0.0f;
  // A duration of zero skips the loop, and with it the division, and goes straight to the final
  // amount.
  while (elapsed < countUpSeconds) {
    const float t = elapsed / countUpSeconds;
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);  // fast at first, settling on the sum
    // Halfway through the time the eased share is 0.75, so a count from 0 to 200 already shows
    // 150.
    Show(from + std::llround(static_cast<double>(reward - from) * eased));
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
  // The loop stops short of the full share, so the exact reward is written here.
  Show(reward);
  running_ = false;
  if (story.account) IntoTheBalance();
}

// The active check makes a hidden screen report no count, even if running_ is still set from one
// that did not reach its end.
bool RewardCountUp::Counting() const { return running_ && gameObject()->activeInHierarchy(); }

void RewardCountUp::Show(long long amount) {
  shown_ = amount;
  if (rewardDisplay) rewardDisplay->SetText(FormatMoney(amount));
}

}  // namespace game
