#pragma once
#include <string>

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
/// Told as an account (Tell), it waits startDelay (the place and the stars come first), shows
/// the value of the section hit, then the place and its factor, then counts the reward up from
/// nothing; with intoBalance the balance then counts the reward up (MoneyManager holds it).
class RewardCountUp : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RewardCountUp>& t);

  /// Hides the multiplier until a count shows it.
  void Awake() override;

  /// Plays the count for `reward` (money, as paid). Called again, it starts over; on an
  /// inactive object, or for a reward not above the base, it shows the reward at once.
  void CountUp(int reward);
  /// Tells the account of a reward: the section's value, the place (1 for first; below 1: none
  /// shown) with its factor, then the reward counting up. Called again, it starts over; on an
  /// inactive object it shows the reward at once.
  void Tell(int sectionValue, float placeFactor, int place, int reward);
  /// True while a count runs on the shown screen.
  bool Counting() const;
  /// True when the balance is to count the reward up once the account is told.
  bool IntoBalance() const { return intoBalance; }
  /// The sum the reward label shows now.
  long long ShownReward() const { return shown_; }

 private:
  // What one count tells: the reward alone, over the base with a multiplier, or as an account.
  struct Story {
    int reward = 0;
    int multiplier = 0;
    bool account = false;
    int sectionValue = 0;
    float placeFactor = 1.0f;
    int place = 0;
  };
  engine::Coroutine Count(Story story);
  void Reveal(engine::GameObject* row, const std::string& text);
  void IntoTheBalance();
  void Show(long long amount);

  engine::TextLabel* rewardDisplay = nullptr;
  engine::GameObject* multiplierDisplay = nullptr;  // holds a TextLabel, shown with the "x"
  int baseReward = 1;                               // the money a multiplier of 1 pays
  float multiplierDelay = 0.4f;  // seconds of real time before the multiplier, and after it
  float countUpSeconds = 0.8f;   // seconds of real time from the base to the reward
  engine::GameObject* sectionDisplay = nullptr;      // holds a TextLabel: the section's value
  engine::GameObject* placeFactorDisplay = nullptr;  // holds a TextLabel: the place's factor
  float startDelay = 0.0f;  // seconds of real time before the account begins
  bool intoBalance = false;

  long long shown_ = 0;
  engine::CoroutineHandle counting_;
  bool running_ = false;  // a count started and has not landed yet
};

}  // namespace game
