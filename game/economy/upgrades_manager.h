#pragma once
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class Jetpack;

/// The two upgrades that money buys at rising prices (the first raises the offline earnings),
/// and the offline earnings themselves: money per hour away, up to 50 hours, paid with a pop-up
/// when the game starts again. The time away counts from the last quit or the last taken reward.
/// The second upgrade raises the player's jetpack heat capacity by heatCapacityPerLevel seconds
/// and its forward thrust by thrustPerLevel of the data's per level above 1, and its label shows
/// what the next level gives; with both 0 it changes nothing and its label shows the level.
class UpgradesManager : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UpgradesManager>& t);

  /// Loads both upgrades, pays the offline earnings, records the buttons' resting scale, and
  /// from then on shows the blockers anew at every change of the balance.
  void Start() override;
  void OnDestroy() override;
  /// Records the time at which the game was closed.
  void OnApplicationQuit() override;

  /// Buys one revenue level when affordable.
  void Upgrade1();
  /// Buys one level of the second upgrade when affordable.
  void Upgrade2();
  /// Records the current time as the last log-in and hides the pop-up (the money was paid
  /// when the pop-up was shown).
  void TakeReward();

 private:
  void LoadUpgrade1();
  void LoadUpgrade2();
  /// Raises the jetpack by `levels` levels of the second upgrade.
  void RaiseJetpack(int levels);
  void RefreshUpgradeUI1();
  void RefreshUpgradeUI2();
  /// The second upgrade's label: its level, or what the next level gives (the heat capacity now
  /// and after it, and the thrust it adds).
  std::string UpgradeInfo2() const;
  void AwardOfflineEarnings();
  /// One level more for `price` when affordable: spends it, refreshes both upgrades (the
  /// balance changed), stores `level` under `key` and pulses `button`. False when not bought.
  bool Buy(int& level, int price, const std::string& key, engine::Node* button);
  void UpgradeEffect(engine::Node* upgradeButton);
  void RecordLogIn();
  /// Shows `blocker` exactly while `price` is not affordable.
  static void ShowBlocker(engine::Image* blocker, int price);
  void ShowBlockers();

  engine::Node* upgradeButton1 = nullptr;
  engine::Image* upgradeBlocker1 = nullptr;
  engine::TextLabel* priceDisplay1 = nullptr;
  engine::TextLabel* currentUpgradeInfo1 = nullptr;
  int revenueLevel = 1;
  std::string upgradeKey1 = "Upgrade1";
  int revenueStep = 1;
  int revenuePrice = 10;
  int startRevenuePrice = 10;
  int revenuePriceIncrease = 5;
  engine::Node* upgradeButton2 = nullptr;
  engine::Image* upgradeBlocker2 = nullptr;
  engine::TextLabel* priceDisplay2 = nullptr;
  engine::TextLabel* currentUpgradeInfo2 = nullptr;
  int upgradeLevel = 1;
  std::string upgradeKey2 = "Upgrade2";
  int upgradeStep = 1;
  int upgradePrice = 10;
  int startUpgradePrice = 10;
  int upgradePriceIncrease = 2;
  Jetpack* upgradeJetpack = nullptr;  // the player's, raised by the second upgrade
  float heatCapacityPerLevel = 0.0f;  // seconds of firing added per level above 1
  float thrustPerLevel = 0.0f;        // share of the forward thrust added per level above 1
  engine::GameObject* offlineEarningsPopUpMenu = nullptr;
  engine::TextLabel* offlineEarningsDisplay = nullptr;
  bool offlineMessageShowsTime = false;  // the pop-up also says how long and at what rate
  std::string lastLogInKey = "LastLogIn";
  engine::AnimationCurve upgradeButtonEffectEaseIn;
  engine::AnimationCurve upgradeButtonEffectEaseOut;
  float startScale = 0.0f;

  uint32_t balanceListener_ = 0;  // 0: not listening
};

}  // namespace game
