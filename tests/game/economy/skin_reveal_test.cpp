// The main scene's skin shop as a player opens it: every skin a picture (locked ones their own
// dark silhouette), the worn one marked, and a purchase revealed by a roulette over the locked
// skins that lands on the new one, with a sound and a haptic, before it is worn.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/data/assets.h"
#include "engine/render/sprite.h"
#include "engine/services/haptics.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/ui.h"
#include "game/economy/skin_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::SettingsStore;

// Plays through the skin shop of the real main scene by tapping its buttons on screen. The store
// is filled first, then the scene is loaded and the shop opened, so each test begins in an open
// shop with 100 money and skins 0 and 4 unlocked. Results are read from the buttons' pictures, the
// place of the worn mark, the settings store and the recorded sounds and haptics. A purchase is
// checked twice: while the reveal runs and after it has ended.
class ShopReveal : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::Current().SetInt("Money", 100);
    SettingsStore::Current().SetInt("Skin4", 1);
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    Tap("Shop Button");
  }
  // Taps the middle of the element, which is the mean of two opposite corners. An element that is
  // missing or not showing fails the assertion, but only this helper returns then, not the test.
  // The frames afterwards let the scene react to the tap.
  void Tap(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    engine::Vec2 corners[4];
    ASSERT_TRUE(object && object->GetComponent<engine::RectTransform>()->GetScreenCorners(corners))
        << "no element \"" << name << "\" shows";
    game.Tap((corners[0] + corners[2]) * 0.5f);  // press and release in one frame
    game.Frames(2);
  }
  // Pictures are compared by pointer, so a match means the very same loaded asset.
  const engine::Asset* Picture(int skin) {
    return game.FindComponent<engine::Image>("Skin Button " + std::to_string(skin))->sprite();
  }
  const engine::Asset* Asset(const std::string& spec) { return engine::Assets::Find(spec); }
  std::string WornMarkOn() {
    engine::GameObject* mark = game.Find("Worn Mark");
    return mark && mark->node().parent() ? mark->node().parent()->gameObject()->name() : "";
  }

  GameWorld game;
};

TEST_F(ShopReveal, EverySkinShowsItsOwnPictureAndTheWornOneIsMarked) {
  std::set<const engine::Asset*> pictures;
  for (int i = 0; i < 9; ++i) {
    // Skin 0 needs no stored flag; skin 4 has the one written in SetUp.
    const bool unlocked = i == 0 || i == 4;
    EXPECT_EQ(Picture(i), Asset("sprite:sprites/skin_" + std::to_string(i) +
                                (unlocked ? ".png" : "_locked.png")))
        << "skin " << i;
    pictures.insert(Picture(i));
  }
  EXPECT_EQ(pictures.size(), 9u) << "no two skins look alike";
  EXPECT_EQ(WornMarkOn(), "Skin Button 0");
  Tap("Skin Button 4");
  EXPECT_EQ(WornMarkOn(), "Skin Button 4");
  Tap("Skin Button 5");  // locked: nothing changes
  EXPECT_EQ(WornMarkOn(), "Skin Button 4");
}

TEST_F(ShopReveal, APurchaseIsRevealedBeforeItIsWornAndKeptAtOnce) {
  // Emptied just before the purchase, so that sounds and requests from opening the shop are not
  // counted.
  engine::Audio::ClearPlayed();
  engine::Haptics::ClearRequests();
  Tap("Buy Skin");
  SkinManager* shop = SkinManager::instance;
  ASSERT_TRUE(shop->IsRevealing());
  EXPECT_EQ(SettingsStore::Current().GetInt("Money", 0), 70) << "paid at once";
  // The purchased skin is picked at random, so it is found by its stored flag. Skin 4 is skipped
  // because its flag was set beforehand.
  int unlocked = -1;
  for (int i = 1; i < 9; ++i)
    if (i != 4 && SettingsStore::Current().GetInt("Skin" + std::to_string(i), 0) == 1) unlocked = i;
  ASSERT_GT(unlocked, 0) << "the unlock is stored at once";
  const std::string button = "Skin Button " + std::to_string(unlocked);
  EXPECT_EQ(Picture(unlocked),
            Asset("sprite:sprites/skin_" + std::to_string(unlocked) + "_locked.png"))
      << "still a silhouette while the roulette runs";
  // The store already holds the unlock, but skin 0 stays worn until the roulette has landed.
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 0);
  EXPECT_FALSE(game.FindComponent<engine::Button>("Buy Skin")->interactable());
  Tap("Buy Skin");  // a second purchase waits for the reveal
  EXPECT_EQ(SettingsStore::Current().GetInt("Money", 0), 70);
  Tap("Skin Button 4");  // nor can another skin be worn meanwhile
  EXPECT_EQ(shop->GetCurrentSkinIndex(), 0);
  const size_t hops = engine::Audio::Played().size();
  EXPECT_GE(hops, 1u);

  // Four seconds are longer than the whole reveal, so from here on its final state is tested.
  game.RunFor(4.0);
  EXPECT_FALSE(shop->IsRevealing());
  EXPECT_GT(engine::Audio::Played().size(), hops + 5) << "a tick for each hop";
  // The landing sound must be the last one played: no tick may follow it.
  EXPECT_EQ(engine::Audio::Played().back().clip, "clip:sounds/collect_gem.wav");
  ASSERT_FALSE(engine::Haptics::Requests().empty());
  EXPECT_EQ(engine::Haptics::Requests().back().pattern, engine::HapticPattern::Success);
  EXPECT_EQ(shop->GetCurrentSkinIndex(), unlocked);
  EXPECT_EQ(SettingsStore::Current().GetInt("CurrentSkin", 0), unlocked);
  EXPECT_EQ(Picture(unlocked), Asset("sprite:sprites/skin_" + std::to_string(unlocked) + ".png"));
  EXPECT_EQ(WornMarkOn(), button);
  EXPECT_TRUE(game.FindComponent<engine::Button>("Buy Skin")->interactable());
}

}  // namespace
}  // namespace game::test
