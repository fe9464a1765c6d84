// The main scene played through the pointer only, around the race: a run lost to a deadly
// hazard and retried, a level picked on the level-select screen, a skin bought and still worn
// after a restart, offline earnings paid after ten hours away, and the analytics file that
// reports each level's start and finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/world_text.h"
#include "engine/services/analytics_client.h"
#include "engine/services/camera_shaker.h"
#include "engine/services/haptics.h"
#include "engine/services/local_date_time.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_text.h"
#include "game/economy/skin_manager.h"
#include "game/flow/game_manager.h"
#include "game/obstacles/armor_part.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

class MainSceneJourney : public ::testing::Test {
 protected:
  void Open() {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
  }
  // A press and release on the named element, as a finger does it.
  void Press(const std::string& name) {
    engine::RectTransform* rect = game.FindComponent<engine::RectTransform>(name);
    ASSERT_NE(rect, nullptr) << name;
    game.Tap(rect->screenPosition());
    game.Frames(1);
  }
  std::string Text(const std::string& name) {
    return game.FindComponent<engine::TextLabel>(name)->text();
  }
  GameManager::GameState State() { return GameManager::instance->CurrentGameState(); }

  GameWorld game;
};

TEST_F(MainSceneJourney, ADeadlyHazardEndsTheRunAndRetryPlaysTheSameLevelAgain) {
  Open();
  // A deadly hazard across the track just ahead of the start.
  game.Load(R"({"objects": [{"name": "Test Hazard", "position": [0, 1, 2.5], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [12, 6, 0.5]},
    {"type": "Hazard", "playerLayer": 9}]}]})");
  game.Tap(kOffInterface);
  game.Frames(1);
  ASSERT_EQ(State(), GameManager::GameState::Play);
  game.PressAndHold(kOffInterface);
  for (int i = 0; i < 300 && State() == GameManager::GameState::Play; ++i) game.Frames(1);
  game.Release(kOffInterface);
  ASSERT_EQ(State(), GameManager::GameState::GameOver);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_NE(engine::GameObject::Find("Game Over Menu"), nullptr);

  Press("Retry Button");
  game.Frames(2);
  EXPECT_EQ(State(), GameManager::GameState::Start);
  EXPECT_EQ(engine::GameObject::Find("Test Hazard"), nullptr) << "a fresh scene";
  EXPECT_EQ(Text("Level Counter"), "Level 1");

  engine::AnalyticsClient::Current().Flush();
  const std::vector<nlohmann::json> events = game.DeliveredEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_start");
  EXPECT_EQ(events[0]["params"]["level"], 1);
  EXPECT_EQ(events[1]["event"], "level_finish");
  EXPECT_EQ(events[1]["params"]["level"], 1);
  EXPECT_EQ(events[1]["params"]["result"], "lose");
}

// What the player feels on the way: an armor piece knocked off is a hit sound, a shake, a pulse
// and a red piece on the damage display; a gem is its sound, a flash and one more dollar; the
// jetpack's loop sound plays while it fires and stops with it.
TEST_F(MainSceneJourney, APieceLostAndAGemTakenAreHeardSeenAndFelt) {
  Open();
  game.Load(R"({"objects": [
    {"name": "Test Breaker", "template": "tpl:templates/armor_breaker.json", "position": [0, 1.6, 2.2],
     "scale": [10, 4, 0.4]},
    {"name": "Test Gem", "template": "tpl:templates/gem.json", "position": [0, 1.5, 1.2],
     "scale": [8, 8, 1]}]})");
  const int money = MoneyManager::instance->Money();
  engine::Audio::ClearPlayed();
  engine::Haptics::ClearRequests();
  game.Tap(kOffInterface);
  game.Frames(1);
  game.PressAndHold(kOffInterface);
  int lost = 0;
  for (int i = 0; i < 240 && lost == 0; ++i) {
    game.Frames(1);
    for (engine::GameObject* o : game.engine().objects())
      if (ArmorPart* part = o ? o->GetComponent<ArmorPart>() : nullptr; part && part->IsDestroyed())
        ++lost;
  }
  ASSERT_GT(lost, 0) << "the ragdoll flew into the breaker";
  EXPECT_GT(engine::CameraShaker::instance->ActiveShakes(), 0);
  bool pulsed = false;
  for (const engine::HapticRequest& r : engine::Haptics::Requests())
    pulsed = pulsed || r.pattern == engine::HapticPattern::MediumImpact;
  EXPECT_TRUE(pulsed);
  int redPieces = 0;
  for (const char* key : {"Helmet", "Chest", "ShoulderL", "ShoulderR", "Belt"})
    if (game.FindComponent<engine::Image>(std::string("Piece ") + key)->color().g < 0.5f)
      ++redPieces;
  EXPECT_EQ(redPieces, lost);

  EXPECT_EQ(MoneyManager::instance->Money(), money + 1) << "the gem on the way paid";
  EXPECT_NE(engine::GameObject::Find("Gem Flash"), nullptr);
  std::vector<std::string> clips;
  for (const engine::PlayRecord& r : engine::Audio::Played()) clips.push_back(r.clip);
  for (const char* clip :
       {"clip:sounds/hit.wav", "clip:sounds/collect_gem.wav", "clip:sounds/jetpack_loop.wav"})
    EXPECT_NE(std::find(clips.begin(), clips.end(), clip), clips.end()) << clip;
  game.Release(kOffInterface);
  game.Frames(2);
  for (const engine::PlayRecord& r : engine::Audio::Played()) {
    if (r.clip != "clip:sounds/jetpack_loop.wav") continue;
    EXPECT_TRUE(r.loop);
    EXPECT_FALSE(engine::Audio::IsPlaying(r.voice)) << "the loop stops with the thrust";
  }
}

TEST_F(MainSceneJourney, ALevelPickedOnTheLevelSelectScreenIsPlayedAndReported) {
  engine::SettingsStore::Current().SetInt("ReachedLevel", 2);
  Open();
  Press("Level Select Button");
  Press("Level 3");
  game.Frames(2);
  EXPECT_NE(engine::GameObject::Find("Level 3 Layout"), nullptr);
  EXPECT_EQ(Text("Level Counter"), "Level 3");
  game.Tap(kOffInterface);
  game.Frames(1);
  engine::Input::SetDeveloperShortcuts(true);
  game.Tap(kOffInterface, 1);  // the developer win
  game.Frames(1);
  ASSERT_EQ(State(), GameManager::GameState::Win);
  engine::AnalyticsClient::Current().Flush();
  const std::vector<nlohmann::json> events = game.DeliveredEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_start");
  EXPECT_EQ(events[0]["params"]["level"], 3);
  EXPECT_EQ(events[1]["params"]["level"], 3);
  EXPECT_EQ(events[1]["params"]["result"], "win");
}

TEST_F(MainSceneJourney, ASkinBoughtInTheShopIsStillWornAfterARestart) {
  engine::SettingsStore::Current().SetInt("Money", 100);
  Open();
  ASSERT_EQ(SkinManager::instance->GetCurrentSkinIndex(), 0);
  Press("Shop Button");
  Press("Buy Skin");
  game.RunFor(4.0);  // the unlock's reveal lands on the new skin, which is then worn
  const int bought = SkinManager::instance->GetCurrentSkinIndex();
  EXPECT_NE(bought, 0);
  const int left = MoneyManager::instance->Money();
  EXPECT_LT(left, 100);
  EXPECT_EQ(Text("Money"), FormatMoney(left));

  Open();
  EXPECT_EQ(SkinManager::instance->GetCurrentSkinIndex(), bought);
  EXPECT_EQ(MoneyManager::instance->Money(), left);
  engine::Node* preview = engine::GameObject::Find("Skin Preview")->node().GetChild(bought);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->gameObject()->activeSelf()) << "the figure wears the bought skin";
}

// Buying a skin spends money that the upgrades then lack: their buttons say so at once, and a
// gem's dollar lights the cheaper one again.
TEST_F(MainSceneJourney, EveryBuyButtonFollowsTheBalanceWhoeverChangesIt) {
  Open();
  const int skinPrice = std::stoi(Text("Buy Skin Price").substr(1));
  const int revenuePrice = std::stoi(Text("Revenue Price").substr(1));
  const int upgradePrice = std::stoi(Text("Upgrade Price").substr(1));
  const int cheaper = std::min(revenuePrice, upgradePrice);
  const int dearer = std::max(revenuePrice, upgradePrice);
  ASSERT_LT(cheaper, dearer);
  const int afterSkin = cheaper - 1;  // neither upgrade affordable after the skin
  engine::SettingsStore::Current().SetInt("Money", skinPrice + afterSkin);
  Open();
  auto blocked = [](const char* name) { return engine::GameObject::Find(name) != nullptr; };
  EXPECT_FALSE(blocked("Revenue Blocker"));
  EXPECT_FALSE(blocked("Upgrade Blocker"));

  Press("Shop Button");
  Press("Buy Skin");
  ASSERT_EQ(MoneyManager::instance->Money(), afterSkin);
  EXPECT_TRUE(blocked("Revenue Blocker")) << "$" << afterSkin << " against " << revenuePrice;
  EXPECT_TRUE(blocked("Upgrade Blocker")) << "$" << afterSkin << " against " << upgradePrice;
  EXPECT_FALSE(game.FindComponent<engine::Button>("Buy Skin")->interactable());

  MoneyManager::instance->ChangeMoneyFor(1, "gem");
  EXPECT_NE(blocked("Revenue Blocker"), revenuePrice == cheaper) << "the cheaper one is lit";
  EXPECT_NE(blocked("Upgrade Blocker"), upgradePrice == cheaper);
}

// The lower middle of a wall's multipliers, the reward of a fair shot.
int MiddleMultiplier(engine::GameObject* setUp) {
  std::vector<int> multipliers;
  std::vector<engine::Node*> todo{&setUp->node()};
  while (!todo.empty()) {
    engine::Node* n = todo.back();
    todo.pop_back();
    for (engine::Node* c : n->children()) todo.push_back(c);
    if (auto* text = n->gameObject()->GetComponent<engine::WorldText>())
      if (!text->text().empty() && text->text()[0] == '$')
        multipliers.push_back(std::stoi(text->text().substr(1)));
  }
  EXPECT_GE(multipliers.size(), 5u) << setUp->name();
  std::sort(multipliers.begin(), multipliers.end());
  return multipliers.empty() ? 0 : multipliers[(multipliers.size() - 1) / 2];
}

// A player who wins each level with a middle multiplier and takes no gem can buy the first
// upgrade after the first level, and a skin after five.
TEST_F(MainSceneJourney, MiddleRewardsBuyAnUpgradeAfterOneLevelAndASkinAfterFive) {
  Open();
  const int start = MoneyManager::instance->Money();
  int middle = INT_MAX;
  for (const char* setUp : {"Tower Wall", "Ladder Wall"})
    middle = std::min(middle, MiddleMultiplier(game.Find(setUp)));
  const int upgradePrice = std::stoi(Text("Revenue Price").substr(1));
  EXPECT_GE(start + middle, upgradePrice) << "after the first level";

  engine::SettingsStore::Current().SetInt("Money", start + 5 * middle);
  Open();
  Press("Shop Button");
  Press("Buy Skin");
  game.RunFor(4.0);  // the unlock's reveal
  EXPECT_NE(SkinManager::instance->GetCurrentSkinIndex(), 0) << "after five levels";
  const int spent = start + 5 * middle - MoneyManager::instance->Money();
  EXPECT_EQ(Text("Buy Skin Price"), FormatMoney(spent)) << "the price shown is paid";
}

TEST_F(MainSceneJourney, TenHoursAwayPayTheOfflineEarningsAndShowThePopUp) {
  using engine::LocalDateTime;
  engine::SettingsStore::Current().SetInt("Money", 5);
  // Stored ten hours and a minute ago, so that a second turning meanwhile changes nothing.
  engine::SettingsStore::Current().SetString(
      "LastLogIn",
      LocalDateTime::FromSerialSeconds(LocalDateTime::Now().ToSerialSeconds() - 10 * 3600 - 60)
          .ToGeneralString());
  Open();
  EXPECT_EQ(MoneyManager::instance->Money(), 15) << "ten whole hours at one dollar an hour";
  ASSERT_NE(engine::GameObject::Find("Offline Earnings"), nullptr);
  EXPECT_NE(Text("Offline Message").find("$10"), std::string::npos) << Text("Offline Message");
  Press("Take Reward");
  EXPECT_EQ(engine::GameObject::Find("Offline Earnings"), nullptr);
  EXPECT_EQ(State(), GameManager::GameState::Start) << "taking the reward does not start the race";
}

}  // namespace
}  // namespace game::test
