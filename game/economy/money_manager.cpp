/*
 * Keeps the balance apart from the sum on its label. A change lands in money at once, is saved and
 * is then announced to the listeners, while the label follows through shown_, which Update eases
 * towards money less held_. Amounts to be shown later wait in held_ until CountUpHeldMoney
 * releases them. A negative countTime_ means that no count is running and Update has nothing to
 * do.
 */
#include "game/economy/money_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/economy/money_text.h"
#include "game/services/save_load_manager.h"

namespace game {

int SaturatingAdd(int a, long long b) {
  // Summed in 64 bits, so int-sized amounts cannot overflow before the clamp: INT_MAX plus 1 comes
  // back as INT_MAX.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void MoneyManager::Describe(engine::TypeBuilder<MoneyManager>& t) {
  t.Field("moneyKey", &MoneyManager::moneyKey)
      .Field("money", &MoneyManager::money)
      .State()
      .Field("moneyDisplay", &MoneyManager::moneyDisplay)
      .Field("countUpSeconds", &MoneyManager::countUpSeconds)
      .AtLeast(0)
      .Action("ChangeMoney", &MoneyManager::ChangeMoney)
      .Action("CountUpHeldMoney", &MoneyManager::CountUpHeldMoney);
}

MoneyManager::~MoneyManager() {
  if (instance == this) instance = nullptr;
}

void MoneyManager::Awake() { instance = this; }

void MoneyManager::Start() {
  if (SaveLoadManager::instance) money = SaveLoadManager::instance->Load(moneyKey, 5);
  // The loaded balance appears at once instead of counting up from 0.
  shown_ = money;
  RefreshUI();
}

void MoneyManager::Update() {
  if (countTime_ < 0.0f) return;
  const long long target = money - held_;
  countTime_ += engine::Time::unscaledDeltaTime();
  const float t = countUpSeconds > 0.0f ? std::min(countTime_ / countUpSeconds, 1.0f) : 1.0f;
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // fast at first, settling on the sum
  // Counting from 100 to 200, at half the time t is 0.5, eased is 0.75 and the label shows 175.
  shown_ = countFrom_ + std::llround(static_cast<double>(target - countFrom_) * eased);
  if (t >= 1.0f) {
    shown_ = target;
    countTime_ = -1.0f;
  }
  RefreshUI();
}

void MoneyManager::LogChange(int amount, const std::string& cause) const {
  engine::Debug::Log("Money: " + std::string(amount >= 0 ? "+" : "") + std::to_string(amount) +
                     " for " + cause + ", balance " + std::to_string(money));
}

void MoneyManager::ChangeMoneyFor(int amount, const std::string& cause) {
  money = SaturatingAdd(money, amount);
  LogChange(amount, cause);
  if (amount > 0) {
    CountTowardsBalance();
  } else {
    // Spending shows at once: the price is gone when the button is pressed.
    shown_ = money - held_;
    countTime_ = -1.0f;
    RefreshUI();
  }
  Changed();
}

void MoneyManager::ChangeMoneyShownLater(int amount, const std::string& cause) {
  const int before = money;
  money = SaturatingAdd(money, amount);
  LogChange(amount, cause);
  // Holds what was really added, which the clamp may have cut: at INT_MAX - 3, adding 10 holds 3.
  // So money - held_, the label's target, stays where it was.
  held_ += money - before;
  Changed();
}

void MoneyManager::Changed() {
  if (SaveLoadManager::instance) SaveLoadManager::instance->Save(moneyKey, money);
  balanceChanged_.Invoke();
}

uint32_t MoneyManager::SubscribeToBalanceChange(std::function<void()> listener) {
  return balanceChanged_.AddListener(std::move(listener));
}

void MoneyManager::UnsubscribeFromBalanceChange(uint32_t id) { balanceChanged_.RemoveListener(id); }

void MoneyManager::CountUpHeldMoney() {
  if (held_ == 0) return;
  held_ = 0;
  CountTowardsBalance();
}

void MoneyManager::CountTowardsBalance() {
  // Starting from the sum on show lets a new gain take over a running count without a jump.
  countFrom_ = shown_;
  countTime_ = 0.0f;
  if (shown_ == money - held_) countTime_ = -1.0f;
}

void MoneyManager::RefreshUI() {
  if (moneyDisplay) moneyDisplay->SetText(FormatMoney(shown_));
}

void MoneyManager::WriteReport(engine::Report& report) const {
  report.Set("game", "money", static_cast<long long>(money));
}

}  // namespace game
