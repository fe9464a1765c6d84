#include "game/ui/reward_count_up.h"

#include <cmath>
#include <string>

#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/economy/money_text.h"

namespace game {

void RewardCountUp::Describe(engine::TypeBuilder<RewardCountUp>& t) {
  t.Field("rewardDisplay", &RewardCountUp::rewardDisplay)
      .Field("multiplierDisplay", &RewardCountUp::multiplierDisplay)
      .Field("baseReward", &RewardCountUp::baseReward)
      .AtLeast(0)
      .Field("multiplierDelay", &RewardCountUp::multiplierDelay)
      .AtLeast(0)
      .Field("countUpSeconds", &RewardCountUp::countUpSeconds)
      .AtLeast(0)
      .Action("CountUp", &RewardCountUp::CountUp);
}

void RewardCountUp::Awake() {
  if (multiplierDisplay) multiplierDisplay->SetActive(false);
}

void RewardCountUp::CountUp(int reward) {
  if (counting_) StopCoroutine(counting_);
  counting_ = {};
  const bool multiplied = baseReward > 0 && reward > baseReward && reward % baseReward == 0;
  if (multiplierDisplay) multiplierDisplay->SetActive(false);
  // Nothing to count up to for the base itself or less; nor on a screen that is not shown.
  if (reward <= baseReward || !gameObject()->activeInHierarchy()) {
    Show(reward);
    return;
  }
  counting_ = StartCoroutine(Count(reward, multiplied ? reward / baseReward : 0));
}

engine::Coroutine RewardCountUp::Count(int reward, int multiplier) {
  long long from = 0;
  if (multiplier > 0) {
    from = baseReward;
    Show(from);
    co_await engine::WaitForSecondsRealtime(multiplierDelay);
    if (multiplierDisplay) {
      if (auto* label = multiplierDisplay->GetComponent<engine::TextLabel>())
        label->SetText("x" + std::to_string(multiplier));
      multiplierDisplay->SetActive(true);
    }
    co_await engine::WaitForSecondsRealtime(multiplierDelay);
  }
  // The count is worked out afresh from the elapsed time each frame and lands on the reward
  // itself, so no rounding piles up on the way.
  float elapsed = 0.0f;
  while (elapsed < countUpSeconds) {
    const float t = elapsed / countUpSeconds;
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);  // fast at first, settling on the sum
    Show(from + std::llround(static_cast<double>(reward - from) * eased));
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
  Show(reward);
}

void RewardCountUp::Show(long long amount) {
  shown_ = amount;
  if (rewardDisplay) rewardDisplay->SetText(FormatMoney(amount));
}

}  // namespace game
