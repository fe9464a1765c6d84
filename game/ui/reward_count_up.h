#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

/// The win screen's reward, told as a sum: the base reward shows first, then the multiplier of
/// the wall section that was hit ("x8") appears, then the total counts up from the base to the
/// reward. All on real time, so it plays while the game is frozen after the win. A reward that
/// is no whole multiple of the base skips the multiplier and counts up from nothing; the base
/// itself, or less, shows at once.
class RewardCountUp : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RewardCountUp>& t);

  /// Hides the multiplier until a count shows it.
  void Awake() override;

  /// Plays the count for `reward` (money, as paid). Called again, it starts over; on an
  /// inactive object, or for a reward not above the base, it shows the reward at once.
  void CountUp(int reward);
  /// The sum the reward label shows now.
  long long ShownReward() const { return shown_; }

 private:
  engine::Coroutine Count(int reward, int multiplier);
  void Show(long long amount);

  engine::TextLabel* rewardDisplay = nullptr;
  engine::GameObject* multiplierDisplay = nullptr;  // holds a TextLabel, shown with the "x"
  int baseReward = 1;                               // the money a multiplier of 1 pays
  float multiplierDelay = 0.4f;  // seconds of real time before the multiplier, and after it
  float countUpSeconds = 0.8f;   // seconds of real time from the base to the reward

  long long shown_ = 0;
  engine::CoroutineHandle counting_;
};

}  // namespace game
