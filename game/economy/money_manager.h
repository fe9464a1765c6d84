#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class TextLabel;
}

namespace game {

/// The money balance: loaded at start (5 on a first launch), stored at once on every change and
/// shown on a label. Its start runs before those of the upgrades and the skin shop, which test
/// and change the balance at their own start.
class MoneyManager : public engine::Component {
 public:
  static inline MoneyManager* instance = nullptr;
  static void Describe(engine::TypeBuilder<MoneyManager>& t);
  ~MoneyManager() override;

  void Awake() override;
  void Start() override;

  /// Adds `amount` (negative to spend) without testing the balance, stores it and shows it.
  /// The balance stays within the 32-bit range. Called from data, it logs the cause "action".
  void ChangeMoney(int amount) { ChangeMoneyFor(amount, "action"); }
  /// ChangeMoney, logging "Money: <amount> for <cause>, balance <balance>" so that soak runs can
  /// tell every change by its cause ("reward", "gem", "purchase", "offline").
  void ChangeMoneyFor(int amount, const std::string& cause);
  /// True when the balance is at least `price`.
  bool HasMoney(int price) const { return money >= price; }
  int Money() const { return money; }

  void WriteReport(engine::Report& report) const override;

 private:
  void RefreshUI();

  std::string moneyKey = "Money";
  int money = 0;
  engine::TextLabel* moneyDisplay = nullptr;
};

/// a + b, held within the 32-bit range instead of wrapping round.
int SaturatingAdd(int a, long long b);

}  // namespace game
