#include "game/economy/upgrades_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/core.h"
#include "engine/core/quoted.h"
#include "engine/data/data.h"
#include "engine/services/services.h"
#include "engine/ui/ui.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_text.h"
#include "game/player/jetpack.h"
#include "game/services/save_load_manager.h"

namespace game {

namespace {
constexpr int kMostHoursPaid = 50;
constexpr float kPulseStageSeconds = 0.1f;

// Never negative, whatever the scene data's start price and increase.
int Price(int start, int increase, int level) {
  const long long price =
      static_cast<long long>(start) + static_cast<long long>(increase) * (level - 1LL);
  return std::max(0, SaturatingAdd(0, price));
}

// "2.5s": tenths of a second, as a thumb feels them.
std::string FormatSeconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(seconds));
  return text;
}

std::string Hours(long long hours) {
  return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
}

// How long the player was away, what it paid and at what rate; hours beyond the most paid are
// named, so that a long absence does not look like a miscount.
std::string TimeAwayMessage(long long hoursAway, int hoursPaid, int amount, long long perHour) {
  std::string rate = "at " + FormatMoneyPerHour(perHour);
  if (hoursAway > hoursPaid) rate = "for " + Hours(hoursPaid) + " " + rate;
  return "Away for " + Hours(hoursAway) + "\nyou earned\n<color=yellow>" + FormatMoney(amount) +
         "</color>\n" + rate;
}

// A stored upgrade level below 1 (a damaged or edited save) is level 1, said in one line.
int CheckedLevel(int stored, const std::string& key) {
  if (stored >= 1) return stored;
  engine::Debug::Warn("game", "UpgradesManager: the stored \"" + key + "\" holds " +
                                  std::to_string(stored) + ", below level 1; using level 1");
  return 1;
}
}  // namespace

void UpgradesManager::Describe(engine::TypeBuilder<UpgradesManager>& t) {
  // The keys, the levels, the current prices and the resting scale belong to the component.
  t.Needs<SaveLoadManager>()
      .Needs<MoneyManager>()
      .Field("upgradeButton1", &UpgradesManager::upgradeButton1)
      .Field("upgradeBlocker1", &UpgradesManager::upgradeBlocker1)
      .Field("priceDisplay1", &UpgradesManager::priceDisplay1)
      .Field("currentUpgradeInfo1", &UpgradesManager::currentUpgradeInfo1)
      .Field("revenueStep", &UpgradesManager::revenueStep)
      .AtLeast(0)
      .Field("startRevenuePrice", &UpgradesManager::startRevenuePrice)
      .AtLeast(0)
      .Field("revenuePriceIncrease", &UpgradesManager::revenuePriceIncrease)
      .AtLeast(0)
      .Field("upgradeButton2", &UpgradesManager::upgradeButton2)
      .Field("upgradeBlocker2", &UpgradesManager::upgradeBlocker2)
      .Field("priceDisplay2", &UpgradesManager::priceDisplay2)
      .Field("currentUpgradeInfo2", &UpgradesManager::currentUpgradeInfo2)
      .Field("upgradeStep", &UpgradesManager::upgradeStep)
      .AtLeast(0)
      .Field("startUpgradePrice", &UpgradesManager::startUpgradePrice)
      .AtLeast(0)
      .Field("upgradePriceIncrease", &UpgradesManager::upgradePriceIncrease)
      .AtLeast(0)
      .Field("upgradeJetpack", &UpgradesManager::upgradeJetpack)
      .Field("heatCapacityPerLevel", &UpgradesManager::heatCapacityPerLevel)
      .AtLeast(0)
      .Field("thrustPerLevel", &UpgradesManager::thrustPerLevel)
      .Between(0, 1)
      .Field("offlineEarningsPopUpMenu", &UpgradesManager::offlineEarningsPopUpMenu)
      .Field("offlineEarningsDisplay", &UpgradesManager::offlineEarningsDisplay)
      .Field("offlineMessageShowsTime", &UpgradesManager::offlineMessageShowsTime)
      .Field("upgradeButtonEffectEaseIn", &UpgradesManager::upgradeButtonEffectEaseIn)
      .Field("upgradeButtonEffectEaseOut", &UpgradesManager::upgradeButtonEffectEaseOut)
      .Action("Upgrade1", &UpgradesManager::Upgrade1)
      .Action("Upgrade2", &UpgradesManager::Upgrade2)
      .Action("TakeReward", &UpgradesManager::TakeReward);
}

void UpgradesManager::Start() {
  LoadUpgrade1();
  LoadUpgrade2();
  MoneyManager::instance.With([this](MoneyManager& money) {
    balanceListener_ = money.SubscribeToBalanceChange([this] { ShowBlockers(); });
  });
  AwardOfflineEarnings();
  if (upgradeButton1) startScale = upgradeButton1->localScale().x;
}

void UpgradesManager::OnDestroy() {
  // The balance may go first as the scene unloads: nothing to leave then, and nothing to say.
  if (MoneyManager* money = MoneyManager::instance.get(); money && balanceListener_)
    money->UnsubscribeFromBalanceChange(balanceListener_);
  balanceListener_ = 0;
}

void UpgradesManager::LoadUpgrade1() {
  SaveLoadManager::instance.With([this](SaveLoadManager& store) {
    revenueLevel = CheckedLevel(store.Load(upgradeKey1, 1), upgradeKey1);
  });
  RefreshUpgradeUI1();
}

void UpgradesManager::LoadUpgrade2() {
  SaveLoadManager::instance.With([this](SaveLoadManager& store) {
    upgradeLevel = CheckedLevel(store.Load(upgradeKey2, 1), upgradeKey2);
  });
  RaiseJetpack(upgradeLevel - 1);
  RefreshUpgradeUI2();
}

void UpgradesManager::RaiseJetpack(int levels) {
  if (!upgradeJetpack) return;
  upgradeJetpack->AddCapacity(heatCapacityPerLevel * static_cast<float>(levels));
  upgradeJetpack->AddForwardThrust(thrustPerLevel * static_cast<float>(levels));
}

void UpgradesManager::ShowBlocker(engine::Image* blocker, int price) {
  if (blocker)
    MoneyManager::instance.With([blocker, price](MoneyManager& money) {
      blocker->gameObject()->SetActive(!money.HasMoney(price));
    });
}

void UpgradesManager::ShowBlockers() {
  ShowBlocker(upgradeBlocker1, revenuePrice);
  ShowBlocker(upgradeBlocker2, upgradePrice);
}

void UpgradesManager::RefreshUpgradeUI1() {
  revenuePrice = Price(startRevenuePrice, revenuePriceIncrease, revenueLevel);
  if (priceDisplay1) priceDisplay1->SetText(FormatMoney(revenuePrice));
  if (currentUpgradeInfo1)
    currentUpgradeInfo1->SetText(
        FormatMoneyPerHour(static_cast<long long>(revenueLevel) * revenueStep));
  ShowBlocker(upgradeBlocker1, revenuePrice);
}

void UpgradesManager::RefreshUpgradeUI2() {
  upgradePrice = Price(startUpgradePrice, upgradePriceIncrease, upgradeLevel);
  if (priceDisplay2) priceDisplay2->SetText(FormatMoney(upgradePrice));
  if (currentUpgradeInfo2) currentUpgradeInfo2->SetText(UpgradeInfo2());
  ShowBlocker(upgradeBlocker2, upgradePrice);
}

std::string UpgradesManager::UpgradeInfo2() const {
  if ((heatCapacityPerLevel == 0.0f && thrustPerLevel == 0.0f) || !upgradeJetpack)
    return "Level " + std::to_string(static_cast<long long>(upgradeLevel) * upgradeStep);
  std::string info;
  if (heatCapacityPerLevel != 0.0f) {
    const float now = upgradeJetpack->Capacity();
    info = FormatSeconds(now) + " \xE2\x86\x92 " +
           FormatSeconds(std::max(0.0f, now + heatCapacityPerLevel));
  }
  if (thrustPerLevel != 0.0f) {
    if (!info.empty()) info += "\n";
    info += "+" + std::to_string(std::lround(thrustPerLevel * 100.0f)) + "% thrust";
  }
  return info;
}

void UpgradesManager::Upgrade1() { Buy(revenueLevel, revenuePrice, upgradeKey1, upgradeButton1); }

void UpgradesManager::Upgrade2() {
  if (!Buy(upgradeLevel, upgradePrice, upgradeKey2, upgradeButton2) || !upgradeJetpack) return;
  RaiseJetpack(1);
  RefreshUpgradeUI2();
}

bool UpgradesManager::Buy(int& level, int price, const std::string& key, engine::Node* button) {
  // The top level is the last: one more would wrap to a negative level.
  MoneyManager* money = MoneyManager::instance.Checked();
  if (level == INT_MAX || !money || !money->HasMoney(price)) return false;
  ++level;
  money->ChangeMoneyFor(-price, "purchase");
  RefreshUpgradeUI1();
  RefreshUpgradeUI2();
  SaveLoadManager::instance.With([&](SaveLoadManager& store) { store.Save(key, level); });
  UpgradeEffect(button);
  return true;
}

void UpgradesManager::UpgradeEffect(engine::Node* upgradeButton) {
  if (!upgradeButton) return;
  // Three stages chained by their completions, on real time so the pulse also plays while the
  // game is frozen. A new purchase starts its own pulse beside a running one.
  const float scale = startScale;
  const engine::AnimationCurve easeIn = upgradeButtonEffectEaseIn;
  const engine::AnimationCurve easeOut = upgradeButtonEffectEaseOut;
  auto stage = [](engine::Node* node, float target, const engine::AnimationCurve& curve) {
    engine::TweenHandle h = engine::Tweens::Scale(*node, target, kPulseStageSeconds);
    if (!curve.empty()) h.SetCurve(curve);
    return h.SetRealTime(true);
  };
  engine::Node* node = upgradeButton;
  // A node's tweens end with its object, and then no completion runs: `node` stays valid.
  stage(node, scale * 1.1f, easeIn).OnComplete([node, scale, easeOut, stage] {
    stage(node, scale * 0.85f, easeOut).OnComplete([node, scale, easeOut, stage] {
      stage(node, scale, easeOut);
    });
  });
}

void UpgradesManager::AwardOfflineEarnings() {
  SaveLoadManager* store = SaveLoadManager::instance.Checked();
  if (!store) return;
  const std::string lastLogIn = store->Load(lastLogInKey, std::string());
  if (lastLogIn.empty()) {
    if (offlineEarningsPopUpMenu) offlineEarningsPopUpMenu->SetActive(false);
    return;
  }
  engine::LocalDateTime last;
  if (!engine::LocalDateTime::TryParseGeneral(lastLogIn, last)) {
    // A text of another locale (or a damaged one) cannot say how long the player was away:
    // pay nothing and count from now on.
    engine::Debug::Log("Offline earnings: the last log-in " + engine::Quoted(lastLogIn) +
                       " is not a date and time; nothing paid, counting from now");
    RecordLogIn();
    return;
  }
  const double hoursAway = engine::HoursBetween(last, engine::LocalDateTime::Now());
  if (!(hoursAway > 1.0)) return;  // exactly one hour, or a time in the future, pays nothing
  const int hoursPaid = static_cast<int>(std::min<double>(std::trunc(hoursAway), kMostHoursPaid));
  // Never negative, whatever the scene data's step; in doubles, which hold every product up to
  // the most that can be paid exactly and cannot overflow at the top level.
  const double earned = static_cast<double>(hoursPaid) * revenueLevel * revenueStep;
  const int amount = static_cast<int>(std::clamp(earned, 0.0, static_cast<double>(INT_MAX)));
  const long long hoursAwayWhole = static_cast<long long>(std::trunc(hoursAway));
  engine::Debug::Log("Offline earnings: " + std::to_string(amount) + " (you were away for " +
                     std::to_string(hoursAwayWhole) + " hours)");
  // Stored at once; the balance counts it up when the player collects it from the pop-up.
  MoneyManager::instance.With([this, amount](MoneyManager& money) {
    if (offlineEarningsPopUpMenu)
      money.ChangeMoneyShownLater(amount, "offline");
    else
      money.ChangeMoneyFor(amount, "offline");
  });
  if (offlineEarningsPopUpMenu) offlineEarningsPopUpMenu->SetActive(true);
  if (!offlineEarningsDisplay) return;
  if (offlineMessageShowsTime)
    offlineEarningsDisplay->SetText(
        TimeAwayMessage(hoursAwayWhole, hoursPaid, amount,
                        static_cast<long long>(revenueLevel) * std::max(0, revenueStep)));
  else
    offlineEarningsDisplay->SetText("You earned\n<color=yellow>" + FormatMoney(amount) +
                                    "</color>\nwhile you were\noffline");
}

void UpgradesManager::RecordLogIn() {
  SaveLoadManager::instance.With([this](SaveLoadManager& store) {
    store.Save(lastLogInKey, engine::LocalDateTime::Now().ToGeneralString());
  });
}

void UpgradesManager::OnApplicationQuit() { RecordLogIn(); }

void UpgradesManager::TakeReward() {
  RecordLogIn();
  MoneyManager::instance.With([](MoneyManager& money) { money.CountUpHeldMoney(); });
  if (offlineEarningsPopUpMenu) offlineEarningsPopUpMenu->SetActive(false);
}

}  // namespace game
