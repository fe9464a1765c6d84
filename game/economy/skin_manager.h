#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/economy/skin_item.h"

namespace engine {
class Button;
class Outline;
class Sprite;
class TextLabel;
}  // namespace engine

namespace game {

/// The skin shop: the skin list, the selection ("CurrentSkin"), the unlocked flags ("Skin" +
/// index), the shop's buttons and outlines, the random-unlock button, and the skin-changed
/// event that the character models follow. `wornMark` sits on the button of the skin worn. With
/// `revealHops` above 0 an unlock is revealed before it is worn: the highlight hops over the
/// locked skins, slowing from `revealFirstStep` to `revealLastStep` seconds of real time a hop,
/// and lands on the new skin with a sound and a haptic (the unlock itself is stored at once).
class SkinManager : public engine::Component {
 public:
  static inline SkinManager* instance = nullptr;
  static void Describe(engine::TypeBuilder<SkinManager>& t);
  ~SkinManager() override;

  /// Publishes the instance; the skin-changed event starts empty.
  void Awake() override;
  /// Loads the selection and the unlocked skins, sets up the shop, fires the skin-changed
  /// event and shows the attention icon when a skin can be afforded; from then on the buy
  /// button follows every change of the balance.
  void Start() override;
  void OnDestroy() override;

  /// Selects an unlocked skin (stored at once); a locked one is ignored.
  void SelectSkin(int index);
  /// Spends the price on a random locked skin, which is then selected.
  void UnlockNewSkin();
  /// Refreshes the buy button, its label colours and the outlines, and hides the attention icon.
  void SkinShopOpen();
  /// Adds a listener to the skin-changed event.
  void SubscribeToSkinChange(std::function<void()> method);
  int GetCurrentSkinIndex() const { return currentSkin; }
  /// True while an unlock's reveal runs.
  bool IsRevealing() const { return revealing_ >= 0; }

 private:
  void LoadCurrentSkin();
  void SaveCurrentSkin();
  void LoadSkinShopItems();
  void SaveSkinShopItems();
  void RefreshSkinShop();
  void RefreshOutlines();
  void SkinChanged();
  bool CanAffordSkin() const;
  bool ShowsAsUnlocked(size_t index) const;
  void PlaceWornMark();
  void HighlightButton(int index);
  engine::Coroutine Reveal(std::vector<int> lockedBefore, std::vector<int> unlocked);
  /// Makes the buy button and its label colours say whether the price is affordable.
  void RefreshBuyButton();

  std::string skinKey = "Skin";
  std::string currentSkinKey = "CurrentSkin";
  int currentSkin = 0;
  engine::GameEvent skinChangedEvent;
  int skinPrice = 0;
  engine::TextLabel* priceDisplay = nullptr;  // shows skinPrice, when scene data gives one
  std::vector<SkinItem> skins;
  std::vector<engine::Button*> skinShopButtons;
  std::vector<engine::Outline*> skinShopOutlines;
  float outlineEffectDistanceSelected = 4.0f;
  float outlineEffectDistanceNormal = 2.0f;
  engine::Color outlineEffectColorSelected{1.0f};
  engine::Color outlineEffectColorNormal{1.0f};
  engine::Button* buySkinBtn = nullptr;
  engine::TextLabel* whiteText = nullptr;
  engine::TextLabel* dollarText = nullptr;
  engine::Color whiteTextEnabled{1.0f};
  engine::Color whiteTextDisabled{1.0f};
  engine::Color dollarEnabled{1.0f};
  engine::Color dollarDisabled{1.0f};
  engine::GameObject* attentionIcon = nullptr;
  engine::Sprite* lockerImage = nullptr;
  engine::GameObject* wornMark = nullptr;
  int revealHops = 0;
  float revealFirstStep = 0.05f;
  float revealLastStep = 0.3f;
  engine::Color revealHighlightColor{1.0f, 0.85f, 0.2f, 1.0f};

  int revealing_ = -1;  // the skin being revealed; -1 while none is

  uint32_t balanceListener_ = 0;  // 0: not listening
};

}  // namespace game
