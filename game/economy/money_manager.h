#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class TextLabel;
}

namespace game {

/// The money balance: loaded at start (5 on a first launch), stored at once on every change and
/// shown on a label ("$12.3K", FormatMoney). Money added counts up on the label over
/// countUpSeconds of real time (so also while the game is frozen on the win screen); money spent
/// shows at once. Its start runs before those of the upgrades and the skin shop, which test and
/// change the balance at their own start. Every change of the balance, whoever makes it, fires
/// the balance-changed event, by which every buy button shows whether it is affordable.
class MoneyManager : public engine::Component {
 public:
  static inline MoneyManager* instance = nullptr;
  static void Describe(engine::TypeBuilder<MoneyManager>& t);
  ~MoneyManager() override;

  void Awake() override;
  void Start() override;
  /// Moves the label's count towards the balance.
  void Update() override;

  /// Adds `amount` (negative to spend) without testing the balance, stores it and shows it.
  /// The balance stays within the 32-bit range. Called from data, it logs the cause "action".
  void ChangeMoney(int amount) { ChangeMoneyFor(amount, "action"); }
  /// ChangeMoney, logging "Money: <amount> for <cause>, balance <balance>" so that soak runs can
  /// tell every change by its cause ("reward", "gem", "purchase", "offline").
  void ChangeMoneyFor(int amount, const std::string& cause);
  /// True when the balance is at least `price`.
  bool HasMoney(int price) const { return money >= price; }
  int Money() const { return money; }
  /// Adds and stores money as ChangeMoneyFor does, but the label keeps showing the balance
  /// without it until CountUpHeldMoney (offline earnings are shown on a pop-up first, a win's
  /// reward is told on the win screen first).
  void ChangeMoneyShownLater(int amount, const std::string& cause);
  /// Counts the held amounts up on the label.
  void CountUpHeldMoney();
  /// The sum the label shows now.
  long long ShownMoney() const { return shown_; }
  /// Calls `listener` after every change of the balance; returns an id for
  /// UnsubscribeFromBalanceChange.
  uint32_t SubscribeToBalanceChange(std::function<void()> listener);
  void UnsubscribeFromBalanceChange(uint32_t id);

  void WriteReport(engine::Report& report) const override;

 private:
  void RefreshUI();
  /// Stores the balance and tells the listeners.
  void Changed();
  void LogChange(int amount, const std::string& cause) const;
  /// Starts counting the label from what it shows to the balance less what is held.
  void CountTowardsBalance();

  std::string moneyKey = "Money";
  int money = 0;
  engine::TextLabel* moneyDisplay = nullptr;
  float countUpSeconds = 0.6f;
  engine::GameEvent balanceChanged_;

  long long shown_ = 0;      // the sum on the label
  long long held_ = 0;       // added but not shown yet
  long long countFrom_ = 0;  // where the running count started
  float countTime_ = -1.0f;  // seconds into the running count; < 0 when none runs
};

/// a + b, held within the 32-bit range instead of wrapping round.
int SaturatingAdd(int a, long long b);

}  // namespace game
