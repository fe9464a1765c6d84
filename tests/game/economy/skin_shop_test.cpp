// The skin shop: first launch, random unlocks, selection, the stored flags and the models.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/data/assets.h"
#include "engine/render/sprite.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/economy/skin_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::SettingsStore;

// Builds a scene from pieces of JSON, with four skins in the shop, nine models on the character
// and a price of 50, and drives SkinManager in it. Flags and balance go into the store first, then
// Open loads the scene and the manager reads them at start. Tests then call the manager or click
// buttons directly and compare the selection, the stored flags, the button pictures and outlines,
// and the one visible model. Unlocks pick at random, so tests read back which skin was chosen or
// set flags that narrow the choice.
std::string ShopButton(int i) {
  const std::string n = std::to_string(i);
  return R"({"id": "s)" + n + R"(", "name": "Skin)" + n +
         R"(", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Outline"}]})";
}

// MoneyManager comes after SkinManager in the file: its start must run first all the same.
std::string SkinScene(const std::string& skins) {
  // There are nine models but only four skins, so an index such as 4 has a model and still is not
  // a valid skin. The comma goes before each entry but the first, to keep the array valid JSON.
  std::string variants;
  for (int i = 0; i < 9; ++i)
    variants += std::string(i ? "," : "") + R"({"name": "Variant)" + std::to_string(i) + R"("})";
  // The skins are spliced in as a ready JSON array. The shop starts inactive, so nothing that
  // depends on its opening has happened when the scene has loaded.
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "SkinManager", "skinPrice": 50, "skins": )" +
         skins + R"(,
     "skinShopButtons": ["#s0/Button", "#s1/Button", "#s2/Button", "#s3/Button"],
     "skinShopOutlines": ["#s0/Outline", "#s1/Outline", "#s2/Outline", "#s3/Outline"],
     "outlineEffectColorSelected": [1, 1, 0, 1], "outlineEffectColorNormal": [0, 0, 0, 1],
     "buySkinBtn": "#buy/Button", "whiteText": "#white/TextLabel", "dollarText": "#dollar/TextLabel",
     "whiteTextEnabled": [1, 1, 1, 1], "whiteTextDisabled": [0.5, 0.5, 0.5, 1],
     "dollarEnabled": [0, 1, 0, 1], "dollarDisabled": [0.3, 0.3, 0.3, 1],
     "attentionIcon": "#attention", "lockerImage": "sprite:test/locker"},
    {"type": "MoneyManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "attention", "name": "Attention"},
    {"id": "shop", "name": "Shop", "active": false, "components": [{"type": "SkinShopListener"}],
     "children": [)" +
         ShopButton(0) + "," + ShopButton(1) + "," + ShopButton(2) + "," + ShopButton(3) + R"(,
      {"id": "buy", "name": "Buy", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"id": "white", "name": "White", "components": [{"type": "TextLabel"}]},
      {"id": "dollar", "name": "Dollar", "components": [{"type": "TextLabel"}]}]}]},
  {"name": "Character", "components": [{"type": "SkinSetup"}], "children": [)" +
         variants + R"(]}
]})";
}

// The sprite names must match those registered in SetUp, or the buttons' pictures cannot be
// compared.
const char* kFourSkins = R"([{"name": "Red", "image": "sprite:test/red"},
  {"name": "Blue", "image": "sprite:test/blue"}, {"name": "Green", "image": "sprite:test/green"},
  {"name": "Gold", "image": "sprite:test/gold"}])";

class SkinShopTest : public ::testing::Test {
 protected:
  // Registers the sprites before any test loads a scene that refers to them.
  void SetUp() override {
    for (const char* s : {"test/red", "test/blue", "test/green", "test/gold", "test/locker"})
      game.PutSprite(s);
  }
  // Overwrites the stored balance, while other keys such as "Skin1" or "CurrentSkin" must be set
  // by the test before this call. The single frame lets the managers start.
  void Open(int money, const std::string& skins = kFourSkins) {
    SettingsStore::Current().SetInt("Money", money);
    game.Load(SkinScene(skins));
    game.Frames(1);
    shop = SkinManager::instance;
    ASSERT_NE(shop, nullptr);
  }
  // Walks the engine's whole object list, so it also finds the buttons while the shop around them
  // is inactive. Callers use the result without a check, so the name must exist in the scene.
  engine::GameObject* Object(const std::string& name) {
    for (engine::GameObject* o : game.engine().objects())
      if (o && o->name() == name) return o;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  engine::Image* ButtonImage(int i) {
    return Object("Skin" + std::to_string(i))->GetComponent<engine::Image>();
  }
  engine::Outline* ButtonOutline(int i) {
    return Object("Skin" + std::to_string(i))->GetComponent<engine::Outline>();
  }
  // Gives null when the name is unknown or the asset is not a sprite.
  engine::Sprite* Sprite(const char* name) {
    return dynamic_cast<engine::Sprite*>(engine::Assets::Find(std::string("sprite:") + name));
  }
  // Switching off first makes the second call a real activation even if the shop is already open.
  void OpenShop() {
    Object("Shop")->SetActive(false);
    Object("Shop")->SetActive(true);
  }
  /// The index of the one variant shown, -1 for none.
  int ShownVariant() {
    // Goes through all nine models rather than stopping at the first hit, so a model left visible
    // after a change of skin is reported as well.
    int shown = -1;
    for (int i = 0; i < 9; ++i)
      if (Object("Variant" + std::to_string(i))->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two variants shown";
        shown = i;
      }
    return shown;
  }
  /// Indexes of the unlocked skins, by their buttons' pictures.
  int UnlockedCount() {
    // Returns a number, not indexes, and leaves out skin 0, which is unlocked from the start. A
    // skin counts when its button shows anything but the locker picture.
    int n = 0;
    for (int i = 1; i < 4; ++i) n += ButtonImage(i)->sprite() != Sprite("test/locker");
    return n;
  }

  GameWorld game;
  SkinManager* shop = nullptr;
};

TEST_F(SkinShopTest, FirstLaunchHasOnlyTheFirstSkin) {
  Open(5);
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 0);
  EXPECT_EQ(ButtonImage(0)->sprite(), Sprite("test/red"));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(ButtonImage(i)->sprite(), Sprite("test/locker")) << i;
    EXPECT_EQ(ButtonImage(i)->color(), engine::Color(1, 1, 1, 0.5f)) << i;
  }
  EXPECT_EQ(ShownVariant(), 0);
  EXPECT_FALSE(Object("Attention")->activeSelf()) << "5 does not buy a skin";
  // The button pictures are already right at this point, but the outlines still have the distance
  // they were created with.
  EXPECT_EQ(ButtonOutline(0)->effectDistance(), engine::Vec2(1.0f, -1.0f))
      << "outlines are first set when the shop opens";

  OpenShop();
  EXPECT_EQ(ButtonOutline(0)->effectDistance(), engine::Vec2(4.0f, 4.0f));
  EXPECT_EQ(ButtonOutline(0)->effectColor(), engine::Color(1, 1, 0, 1));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(ButtonOutline(i)->effectDistance(), engine::Vec2(2.0f, 2.0f)) << i;
    EXPECT_EQ(ButtonOutline(i)->effectColor(), engine::Color(0, 0, 0, 1)) << i;
  }
  EXPECT_FALSE(Object("Buy")->GetComponent<engine::Button>()->interactable());
  EXPECT_EQ(Object("White")->GetComponent<engine::TextLabel>()->color(),
            engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Object("Dollar")->GetComponent<engine::TextLabel>()->color(),
            engine::Color(0.3f, 0.3f, 0.3f, 1));
}

TEST_F(SkinShopTest, TheAttentionIconShowsAnAffordableSkinUntilTheShopOpens) {
  // Exactly the price: 50 is enough for both the icon and the buy button.
  Open(50);
  EXPECT_TRUE(Object("Attention")->activeSelf());
  OpenShop();
  // Opening the shop hides the icon even though the skin is still affordable.
  EXPECT_FALSE(Object("Attention")->activeSelf());
  EXPECT_TRUE(Object("Buy")->GetComponent<engine::Button>()->interactable());
  EXPECT_EQ(Object("Dollar")->GetComponent<engine::TextLabel>()->color(),
            engine::Color(0, 1, 0, 1));
}

TEST_F(SkinShopTest, AnUnlockAtExactlyThePriceSelectsTheNewSkin) {
  Open(50);
  shop->UnlockNewSkin();
  EXPECT_EQ(MoneyManager::instance->Money(), 0);
  // Any of the skins 1 to 3 may come up, so the checks below are written around the chosen index.
  const int selected = shop->GetCurrentSkinIndex();
  ASSERT_GE(selected, 1);
  ASSERT_LE(selected, 3);
  EXPECT_EQ(SettingsStore::Current().GetInt("CurrentSkin", -1), selected);
  // The default of -1 tells a missing key from a stored 0, so this also proves that the flags of
  // the locked skins are written.
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(SettingsStore::Current().GetInt("Skin" + std::to_string(i), -1),
              i == selected ? 1 : 0)
        << i;
  EXPECT_EQ(UnlockedCount(), 1);
  EXPECT_EQ(ButtonImage(selected)->color(), engine::Color(1.0f));
  EXPECT_EQ(ShownVariant(), selected);
  // The shop was never opened in this test, so the selection itself must have set the outline.
  EXPECT_EQ(ButtonOutline(selected)->effectDistance(), engine::Vec2(4.0f, 4.0f));
  EXPECT_FALSE(Object("Buy")->GetComponent<engine::Button>()->interactable()) << "0 left";

  // With 0 money the call must change nothing: a second unlock would raise the count to 2.
  shop->UnlockNewSkin();  // unaffordable now
  EXPECT_EQ(UnlockedCount(), 1);
}

TEST_F(SkinShopTest, WhenEverySkinIsUnlockedNothingIsSpent) {
  // Skin 0 needs no flag, so these three leave nothing to unlock. The 500 rules out a lack of
  // money as the reason why nothing is bought.
  for (const char* key : {"Skin1", "Skin2", "Skin3"}) SettingsStore::Current().SetInt(key, 1);
  Open(500);
  shop->UnlockNewSkin();
  EXPECT_EQ(MoneyManager::instance->Money(), 500);
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 0);
}

TEST_F(SkinShopTest, TwoSkinsWithOneNameAreUnlockedTogetherAndTheLaterIsSelected) {
  // Gold is owned, so the random pick is one of the twins, whichever it is.
  SettingsStore::Current().SetInt("Skin3", 1);
  // The unlock goes by name, so picking either twin opens indexes 1 and 2, and the later index
  // ends up selected. Charging for each would leave 50 - 100 = -50 instead of 0.
  Open(50, R"([{"name": "Red"}, {"name": "Twin"}, {"name": "Twin"}, {"name": "Gold"}])");
  shop->UnlockNewSkin();
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 2);
  EXPECT_EQ(SettingsStore::Current().GetInt("Skin1", 0), 1);
  EXPECT_EQ(SettingsStore::Current().GetInt("Skin2", 0), 1);
  EXPECT_EQ(MoneyManager::instance->Money(), 0) << "one price for both";
}

TEST_F(SkinShopTest, OnlyAStoredOneUnlocksASkin) {
  SettingsStore::Current().SetInt("Skin1", 1);
  // A flag of 2 is not treated as unlocked: only the value 1 is.
  SettingsStore::Current().SetInt("Skin3", 2);
  Open(5);
  EXPECT_EQ(ButtonImage(1)->sprite(), Sprite("test/blue"));
  EXPECT_EQ(ButtonImage(3)->sprite(), Sprite("test/locker"));
  shop->SelectSkin(3);
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 0) << "skin 3 is locked";
}

TEST_F(SkinShopTest, ALockedStoredSelectionIsShownUntilAnotherIsChosen) {
  // Skin 2 is selected in the store without its "Skin2" flag, so it is locked and still worn. The
  // start checks only that the index is in the list.
  SettingsStore::Current().SetInt("CurrentSkin", 2);
  Open(5);
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 2);
  EXPECT_EQ(ShownVariant(), 2);
  OpenShop();
  Object("Skin1")->GetComponent<engine::Button>()->Click();  // locked: nothing happens
  EXPECT_EQ(ShownVariant(), 2);
  shop->SelectSkin(0);
  EXPECT_EQ(ShownVariant(), 0);
  EXPECT_EQ(SettingsStore::Current().GetInt("CurrentSkin", -1), 0);
}

TEST_F(SkinShopTest, EachButtonKeepsOneClickActionThatSelectsItsSkin) {
  // With skin 2 already owned, the purchase below must choose 1 or 3, so the later click on skin 2
  // is a real change of selection.
  SettingsStore::Current().SetInt("Skin2", 1);
  Open(500);
  shop->UnlockNewSkin();
  // Both the unlock and the opening refresh the buttons. A click action added on each refresh
  // would show up as a count above 1.
  OpenShop();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Object("Skin" + std::to_string(i))
                  ->GetComponent<engine::Button>()
                  ->onClick()
                  .listenerCount(),
              1)
        << i;
  Object("Skin2")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 2);
  EXPECT_EQ(ShownVariant(), 2);
}

// Pairs a stored index with the skin that must be worn; repaired tells whether the warning about
// it is expected.
struct StoredSkin {
  int stored;
  int worn;
  bool repaired;
};
void PrintTo(const StoredSkin& c, std::ostream* os) { *os << c.stored; }

class StoredSelection : public SkinShopTest, public ::testing::WithParamInterface<StoredSkin> {};

TEST_P(StoredSelection, OutsideTheListWearsTheFirstSkin) {
  const StoredSkin& c = GetParam();
  SettingsStore::Current().SetInt("CurrentSkin", c.stored);
  // The warning is logged while the scene starts, so older messages must be cleared before Open.
  engine::Debug::ClearCaptured();
  Open(5);
  EXPECT_EQ(shop->GetCurrentSkinIndex(), c.worn);
  EXPECT_EQ(ShownVariant(), c.worn) << "the character always wears a skin";
  // The whole message is matched, including the number of skins, and must appear exactly once for
  // a bad index and not at all for a good one.
  EXPECT_EQ(engine::Debug::CountCaptured("game: SkinManager: the stored \"CurrentSkin\" holds " +
                                         std::to_string(c.stored) +
                                         ", not one of the 4 skins; wearing the first"),
            c.repaired ? 1 : 0);
  EXPECT_EQ(SettingsStore::Current().GetInt("CurrentSkin", -1), c.stored)
      << "nothing is written until the player selects";
}

// The values sit around the limits of a list of four: 3 is the last valid index, 4 the first one
// past the end, and -1 and the largest int lie outside on either side.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSelection,
                         ::testing::Values(StoredSkin{4, 0, true}, StoredSkin{2147483647, 0, true},
                                           StoredSkin{-1, 0, true}, StoredSkin{3, 3, false}),
                         [](const ::testing::TestParamInfo<StoredSkin>& info) {
                           // A case name may not contain a minus sign, so -1 becomes StoredMinus1.
                           const int stored = info.param.stored;
                           return (stored < 0 ? "StoredMinus" : "Stored") +
                                  std::to_string(stored < 0 ? -stored : stored);
                         });

}  // namespace
}  // namespace game::test
