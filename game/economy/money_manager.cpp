#include "game/economy/money_manager.h"

#include <climits>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/services/save_load_manager.h"

namespace game {

int SaturatingAdd(int a, long long b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void MoneyManager::Describe(engine::TypeBuilder<MoneyManager>& t) {
  t.Field("moneyKey", &MoneyManager::moneyKey)
      .Field("money", &MoneyManager::money)
      .Field("moneyDisplay", &MoneyManager::moneyDisplay)
      .Action("ChangeMoney", &MoneyManager::ChangeMoney);
}

MoneyManager::~MoneyManager() {
  if (instance == this) instance = nullptr;
}

void MoneyManager::Awake() { instance = this; }

void MoneyManager::Start() {
  if (SaveLoadManager::instance) money = SaveLoadManager::instance->Load(moneyKey, 5);
  RefreshUI();
}

void MoneyManager::ChangeMoneyFor(int amount, const std::string& cause) {
  money = SaturatingAdd(money, amount);
  engine::Debug::Log("Money: " + std::string(amount >= 0 ? "+" : "") + std::to_string(amount) +
                     " for " + cause + ", balance " + std::to_string(money));
  if (SaveLoadManager::instance) SaveLoadManager::instance->Save(moneyKey, money);
  RefreshUI();
}

void MoneyManager::RefreshUI() {
  if (moneyDisplay) moneyDisplay->SetText(std::to_string(money));
}

void MoneyManager::WriteReport(engine::Report& report) const {
  report.Set("game", "money", static_cast<long long>(money));
}

}  // namespace game
