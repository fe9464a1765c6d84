/*
 * Runs the skin shop from loading to purchase. Start restores the selection and the unlocked
 * flags, draws the shop and tells the listeners which skin is worn. UnlockNewSkin takes the price,
 * unlocks a random locked skin and either selects it directly or hands it to the Reveal coroutine,
 * which selects it after the last hop. While revealing_ holds an index, buying and the shop's skin
 * buttons are blocked and that skin is still drawn as locked. Selections made here go through
 * SelectSkin, which saves, fires the event and redraws the outlines.
 */
#include "game/economy/skin_manager.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/services/services.h"
#include "engine/ui/ui.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_text.h"
#include "game/services/save_load_manager.h"
#include "game/services/sfx_controller.h"
#include "game/services/vibration_controller.h"

namespace game {

void SkinManager::Describe(engine::TypeBuilder<SkinManager>& t) {
  // The keys, the selection and the skin-changed event belong to the component.
  t.Field("skinPrice", &SkinManager::skinPrice)
      .AtLeast(0)
      .Field("priceDisplay", &SkinManager::priceDisplay)
      .Field("skins", &SkinManager::skins)
      .Field("skinShopButtons", &SkinManager::skinShopButtons)
      .Field("skinShopOutlines", &SkinManager::skinShopOutlines)
      .Field("outlineEffectDistanceSelected", &SkinManager::outlineEffectDistanceSelected)
      .AtLeast(0)
      .Field("outlineEffectDistanceNormal", &SkinManager::outlineEffectDistanceNormal)
      .AtLeast(0)
      .Field("outlineEffectColorSelected", &SkinManager::outlineEffectColorSelected)
      .Field("outlineEffectColorNormal", &SkinManager::outlineEffectColorNormal)
      .Field("buySkinBtn", &SkinManager::buySkinBtn)
      .Field("whiteText", &SkinManager::whiteText)
      .Field("dollarText", &SkinManager::dollarText)
      .Field("whiteTextEnabled", &SkinManager::whiteTextEnabled)
      .Field("whiteTextDisabled", &SkinManager::whiteTextDisabled)
      .Field("dollarEnabled", &SkinManager::dollarEnabled)
      .Field("dollarDisabled", &SkinManager::dollarDisabled)
      .Field("attentionIcon", &SkinManager::attentionIcon)
      .Field("lockerImage", &SkinManager::lockerImage)
      .Field("wornMark", &SkinManager::wornMark)
      .Field("revealHops", &SkinManager::revealHops)
      .AtLeast(0)
      .Field("revealFirstStep", &SkinManager::revealFirstStep)
      .AtLeast(0.0)
      .Field("revealLastStep", &SkinManager::revealLastStep)
      .AtLeast(0.0)
      .Field("revealHighlightColor", &SkinManager::revealHighlightColor)
      .Action("SelectSkin", &SkinManager::SelectSkin)
      .Action("UnlockNewSkin", &SkinManager::UnlockNewSkin)
      .Action("SkinShopOpen", &SkinManager::SkinShopOpen);
}

SkinManager::~SkinManager() {
  if (instance == this) instance = nullptr;
}

void SkinManager::Awake() {
  instance = this;
  // Assigning a new event drops listeners added earlier, so subscribers have to wait until this
  // Awake has run.
  skinChangedEvent = engine::GameEvent();
}

void SkinManager::Start() {
  // The selection and the flags are loaded first because drawing the shop and the listeners of the
  // skin-changed event depend on them.
  LoadCurrentSkin();
  LoadSkinShopItems();
  if (priceDisplay) priceDisplay->SetText(FormatMoney(skinPrice));
  RefreshSkinShop();
  SkinChanged();
  if (attentionIcon) attentionIcon->SetActive(CanAffordSkin());
  if (MoneyManager::instance)
    balanceListener_ =
        MoneyManager::instance->SubscribeToBalanceChange([this] { RefreshBuyButton(); });
}

void SkinManager::OnDestroy() {
  // The listener captures this component, so it has to be removed before the component is gone.
  if (balanceListener_ && MoneyManager::instance)
    MoneyManager::instance->UnsubscribeFromBalanceChange(balanceListener_);
  balanceListener_ = 0;
}

// Without a MoneyManager nothing is affordable, so code that has passed this check may use the
// instance without testing it again.
bool SkinManager::CanAffordSkin() const {
  return MoneyManager::instance && MoneyManager::instance->HasMoney(skinPrice);
}

void SkinManager::LoadCurrentSkin() {
  if (!SaveLoadManager::instance) return;
  currentSkin = SaveLoadManager::instance->Load(currentSkinKey, 0);
  // A selection outside the list (a damaged save, or a list made shorter) would leave the
  // character with no visible skin: the first one is worn instead. A locked skin in the list is
  // still worn until the player selects another.
  if (!skins.empty() && (currentSkin < 0 || currentSkin >= static_cast<int>(skins.size()))) {
    engine::Debug::Warn("game", "SkinManager: the stored \"" + currentSkinKey + "\" holds " +
                                    std::to_string(currentSkin) + ", not one of the " +
                                    std::to_string(skins.size()) + " skins; wearing the first");
    currentSkin = 0;
  }
}

void SkinManager::SaveCurrentSkin() {
  if (SaveLoadManager::instance) SaveLoadManager::instance->Save(currentSkinKey, currentSkin);
}

// The first skin is unlocked without a stored flag, so there is one to wear from the start. The
// others need a stored 1; an absent flag or an absent save manager leaves them locked.
void SkinManager::LoadSkinShopItems() {
  if (skins.empty()) return;
  skins[0].unlocked = true;
  for (size_t i = 1; i < skins.size(); ++i)
    skins[i].unlocked = SaveLoadManager::instance &&
                        SaveLoadManager::instance->Load(skinKey + std::to_string(i), 0) == 1;
}

void SkinManager::SaveSkinShopItems() {
  if (!SaveLoadManager::instance) return;
  // Starts at 1 like the loading loop, since the first skin has no stored flag.
  for (size_t i = 1; i < skins.size(); ++i)
    SaveLoadManager::instance->Save(skinKey + std::to_string(i), skins[i].unlocked ? 1 : 0);
}

// During a reveal the new skin is already unlocked in the list. Drawing it as locked keeps its
// button from giving the result away before the highlight lands.
bool SkinManager::ShowsAsUnlocked(size_t index) const {
  return skins[index].unlocked && static_cast<int>(index) != revealing_;
}

void SkinManager::RefreshSkinShop() {
  const engine::Color opaque{1.0f, 1.0f, 1.0f, 1.0f};
  const engine::Color faded{1.0f, 1.0f, 1.0f, 0.5f};
  // The two lists may differ in length; skins without a button are skipped here.
  for (size_t i = 0; i < skins.size() && i < skinShopButtons.size(); ++i) {
    engine::Button* button = skinShopButtons[i];
    if (!button) continue;
    if (engine::Image* image = button->GetComponent<engine::Image>()) {
      if (i == 0) {
        // The first skin has no locked look, and its image keeps the colour it already has.
        image->SetSprite(skins[0].image);
      } else if (ShowsAsUnlocked(i)) {
        image->SetSprite(skins[i].image);
        image->SetColor(opaque);
      } else {
        image->SetSprite(skins[i].lockedImage ? skins[i].lockedImage : lockerImage);
        image->SetColor(skins[i].lockedImage ? opaque : faded);
      }
    }
    const int index = static_cast<int>(i);
    // The shop is redrawn after purchases and reveals; without this, listeners would pile up and
    // one press would select the skin several times.
    button->onClick().RemoveAllListeners();
    // Looks the manager up at the time of the press, so a press after it is gone does nothing.
    // Presses during a reveal are ignored, as selecting would redraw the outlines over the hopping
    // highlight.
    button->onClick().AddListener([index] {
      if (SkinManager::instance && !SkinManager::instance->IsRevealing())
        SkinManager::instance->SelectSkin(index);
    });
  }
}

// Negative, out-of-range and locked indices return before anything changes. currentSkin is set
// before the event fires, so listeners that ask for the index get the new one.
void SkinManager::SelectSkin(int index) {
  if (index < 0 || index >= static_cast<int>(skins.size()) || !skins[index].unlocked) return;
  currentSkin = index;
  SaveCurrentSkin();
  SkinChanged();
  RefreshOutlines();
}

void SkinManager::RefreshOutlines() {
  for (size_t i = 0; i < skins.size() && i < skinShopOutlines.size(); ++i) {
    engine::Outline* outline = skinShopOutlines[i];
    if (!outline) continue;
    const bool selected = static_cast<int>(i) == currentSkin;
    const float distance = selected ? outlineEffectDistanceSelected : outlineEffectDistanceNormal;
    outline->SetEffectColor(selected ? outlineEffectColorSelected : outlineEffectColorNormal);
    outline->SetEffectDistance(engine::Vec2(distance, distance));
  }
  PlaceWornMark();
}

void SkinManager::PlaceWornMark() {
  if (!wornMark || currentSkin < 0 || currentSkin >= static_cast<int>(skinShopButtons.size()) ||
      !skinShopButtons[currentSkin])
    return;
  // Kept at its own offset from the button it marks.
  wornMark->node().SetParent(&skinShopButtons[currentSkin]->node(), false);
  wornMark->node().SetAsLastSibling();
}

// Borrows the outlines from RefreshOutlines for the reveal: the lit button gets the selected
// distance in the highlight colour, the others the normal look. The worn skin therefore loses its
// selected outline until RefreshOutlines runs again.
void SkinManager::HighlightButton(int index) {
  for (size_t i = 0; i < skins.size() && i < skinShopOutlines.size(); ++i) {
    engine::Outline* outline = skinShopOutlines[i];
    if (!outline) continue;
    const bool lit = static_cast<int>(i) == index;
    const float distance = lit ? outlineEffectDistanceSelected : outlineEffectDistanceNormal;
    outline->SetEffectColor(lit ? revealHighlightColor : outlineEffectColorNormal);
    outline->SetEffectDistance(engine::Vec2(distance, distance));
  }
}

// Runs on shop opening and on balance changes. It applies the same two conditions that
// UnlockNewSkin tests, so the button's look agrees with what a press would do about the price and
// a running reveal.
void SkinManager::RefreshBuyButton() {
  const bool canBuy = CanAffordSkin() && !IsRevealing();
  if (buySkinBtn) buySkinBtn->SetInteractable(canBuy);
  if (whiteText) whiteText->SetColor(canBuy ? whiteTextEnabled : whiteTextDisabled);
  if (dollarText) dollarText->SetColor(canBuy ? dollarEnabled : dollarDisabled);
}

void SkinManager::SkinShopOpen() {
  RefreshBuyButton();
  RefreshOutlines();
  if (attentionIcon) attentionIcon->SetActive(false);
}

void SkinManager::UnlockNewSkin() {
  if (!CanAffordSkin() || IsRevealing()) return;
  std::vector<SkinItem> locked;
  // Indices noted before the unlock, so that the new skin is still among the buttons the highlight
  // hops over.
  std::vector<int> lockedBefore;
  for (size_t i = 0; i < skins.size(); ++i) {
    if (skins[i].unlocked) continue;
    locked.push_back(skins[i]);
    lockedBefore.push_back(static_cast<int>(i));
  }
  // Tested before the payment: with no skin left to unlock, a press costs nothing.
  if (locked.empty()) return;
  // Fires the balance event, so RefreshBuyButton already runs here, before revealing_ is set; the
  // SkinShopOpen at the end brings the button up to date.
  MoneyManager::instance->ChangeMoneyFor(-skinPrice, "purchase");
  const std::string name = locked[engine::Random::Range(0, static_cast<int>(locked.size()))].name;
  std::vector<int> unlocked;
  for (size_t i = 0; i < skins.size(); ++i) {
    // Matching goes by name, so entries that share the drawn name are unlocked together for one
    // price, and the last of them ends up worn.
    if (skins[i].name != name) continue;
    skins[i].unlocked = true;
    unlocked.push_back(static_cast<int>(i));
    if (revealHops <= 0) SelectSkin(static_cast<int>(i));
  }
  SaveSkinShopItems();
  if (revealHops > 0) {
    // Set before the coroutine starts, because Reveal looks up its landing place from it, and
    // before the redraw below, which has to keep this skin looking locked.
    revealing_ = unlocked.back();
    StartCoroutine(Reveal(std::move(lockedBefore), std::move(unlocked)));
  }
  RefreshSkinShop();
  SkinShopOpen();
}

// Takes both lists by value: the coroutine outlives the call in UnlockNewSkin, and references to
// that method's locals would dangle after the first wait.
engine::Coroutine SkinManager::Reveal(std::vector<int> lockedBefore, std::vector<int> unlocked) {
  const int count = static_cast<int>(lockedBefore.size());
  const int landing = static_cast<int>(
      std::find(lockedBefore.begin(), lockedBefore.end(), revealing_) - lockedBefore.begin());
  // Steps back revealHops places from the landing, so that the last hop ends on it. The remainder
  // of a negative number is negative in C++, hence the added count. With 5 locked skins, landing 1
  // and 7 hops, (1 - 7) % 5 is -1, which becomes 4; seven steps on from 4 end at 1.
  int at = ((landing - revealHops) % count + count) % count;
  for (int hop = 1; hop <= revealHops; ++hop) {
    at = (at + 1) % count;
    HighlightButton(lockedBefore[at]);
    if (SFXController::instance) SFXController::instance->SFX();
    // Squaring the share keeps the early hops quick and stretches the late ones. With steps of
    // 0.05 and 0.3 and 10 hops, hop 5 waits 0.1125 seconds and hop 10 waits 0.3.
    const float share = static_cast<float>(hop) / static_cast<float>(revealHops);
    co_await engine::WaitForSecondsRealtime(
        engine::Lerp(revealFirstStep, revealLastStep, share * share));
  }
  // Cleared before the calls below: RefreshSkinShop would otherwise still draw the skin as locked,
  // and SkinShopOpen would leave the buy button disabled.
  revealing_ = -1;
  for (int index : unlocked) SelectSkin(index);
  RefreshSkinShop();
  SkinShopOpen();
  if (SFXController::instance) SFXController::instance->Collect();
  if (VibrationController::instance) VibrationController::instance->SuccessVibration();
  const int shown = unlocked.back();
  // A skin beyond the end of the button list is still worn, just without the button's bounce.
  if (shown < static_cast<int>(skinShopButtons.size()) && skinShopButtons[shown]) {
    engine::Node& button = skinShopButtons[shown]->node();
    // Starts enlarged and shrinks back to normal size within a quarter of a second of real time,
    // like the hops before it.
    button.SetLocalScale(engine::Vec3(1.2f));
    engine::Tweens::Scale(button, 1.0f, 0.25f).SetRealTime(true);
  }
}

// Start fires the event once after loading, so a listener added before then hears of the stored
// selection; one added later can read it from GetCurrentSkinIndex.
void SkinManager::SubscribeToSkinChange(std::function<void()> method) {
  skinChangedEvent.AddListener(std::move(method));
}

void SkinManager::SkinChanged() { skinChangedEvent.Invoke(); }

}  // namespace game
