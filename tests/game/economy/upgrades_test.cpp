// The two upgrades (prices, purchases, the button pulse) and the offline earnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/services/local_date_time.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::LocalDateTime;
using engine::SettingsStore;

// MoneyManager comes after UpgradesManager in the file: its start must run first all the same.
std::string UpgradesScene(bool popUpShown, const std::string& extra = "") {
  // The raw string is cut open right after the last field of UpgradesManager, so a non-empty
  // `extra` must begin with a comma and end without one, as in `, "revenueStep": 2`. Anything else
  // breaks the JSON of the whole scene. Button1 is given a scale of 2 and Button2 none, a
  // difference on which the pulse test relies.
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "UpgradesManager", "upgradeButton1": "#b1", "upgradeBlocker1": "#k1/Image",
     "priceDisplay1": "#p1/TextLabel", "currentUpgradeInfo1": "#i1/TextLabel",
     "upgradeButton2": "#b2", "upgradeBlocker2": "#k2/Image", "priceDisplay2": "#p2/TextLabel",
     "currentUpgradeInfo2": "#i2/TextLabel", "offlineEarningsPopUpMenu": "#popup",
     "offlineEarningsDisplay": "#message/TextLabel")" +
         extra + R"(},
    {"type": "MoneyManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "b1", "name": "Button1", "scale": [2, 2, 2], "components": [{"type": "Image"}, {"type": "Button"}]},
    {"id": "k1", "name": "Blocker1", "components": [{"type": "Image"}]},
    {"id": "p1", "name": "Price1", "components": [{"type": "TextLabel"}]},
    {"id": "i1", "name": "Info1", "components": [{"type": "TextLabel"}]},
    {"id": "b2", "name": "Button2", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"id": "k2", "name": "Blocker2", "components": [{"type": "Image"}]},
    {"id": "p2", "name": "Price2", "components": [{"type": "TextLabel"}]},
    {"id": "i2", "name": "Info2", "components": [{"type": "TextLabel"}]},
    {"id": "popup", "name": "PopUp", "active": )" +
         (popUpShown ? "true" : "false") + R"(, "children": [
      {"id": "message", "name": "Message", "components": [{"type": "TextLabel", "text": "?"}]}]}]}
]})";
}

// GoogleTest builds a new fixture for each test, so a test starts with its own GameWorld and can
// fill the SettingsStore before it opens the scene.
class UpgradesTest : public ::testing::Test {
 protected:
  // Settings a test depends on must be stored before this call: the levels, the balance and the
  // last log-in are taken up during start-up, and the one frame run here is enough for the labels
  // and blockers to show them.
  void Open(bool popUpShown = false, const std::string& extra = "") {
    game->Load(UpgradesScene(popUpShown, extra));
    game->Frames(1);
  }
  // The found component is dereferenced unchecked, so the name must belong to an object with a
  // TextLabel in the loaded scene. It also reads labels under an inactive parent, such as Message
  // in a hidden pop-up.
  std::string Text(const char* name) {
    return game->FindComponent<engine::TextLabel>(name)->text();
  }
  // The static lookup passes over inactive objects, which turns "found" into "visible". A wrong
  // name therefore reads as hidden, so check the spelling when an EXPECT_FALSE on this passes too
  // easily.
  bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }
  // Calls the action by its name, as scene data would, and not through the Button. A blocker lying
  // over the button therefore does not stop the call, and the refusal of an unaffordable purchase
  // has to come from UpgradesManager itself.
  void Press(const char* action) {
    std::string error;
    engine::GameObject* managers = game->Find("Managers");
    for (const auto& c : managers->components()) {
      // Matching on the registered type name lets the test reach the component without including
      // its class.
      if (c->typeName() == "UpgradesManager") {
        // A failed ASSERT leaves just this helper: the test is marked as failed but goes on after
        // its Press call.
        ASSERT_TRUE(engine::Registry::CallAction(*c, action, {}, &error)) << error;
      }
    }
  }

  // Tests that need a second world reset this pointer first. A plain assignment from make_unique
  // would build the new world while the old one still exists.
  std::unique_ptr<GameWorld> game = std::make_unique<GameWorld>();
};

// Nothing is stored here, so all values are the defaults: level 1 for both upgrades and a balance
// of 5, which is below both prices of 10.
TEST_F(UpgradesTest, FirstLaunchShowsLevelOneAtPriceTen) {
  Open();
  EXPECT_EQ(Text("Price1"), "$10");
  EXPECT_EQ(Text("Info1"), "$1/hr");
  EXPECT_EQ(Text("Price2"), "$10");
  EXPECT_EQ(Text("Info2"), "Level 1");
  EXPECT_TRUE(Shown("Blocker1")) << "5 does not buy 10";
  EXPECT_TRUE(Shown("Blocker2"));
  EXPECT_FALSE(Shown("PopUp")) << "no time was ever recorded";
  EXPECT_EQ(MoneyManager::instance->Money(), 5);
}

TEST_F(UpgradesTest, PricesRiseWithTheStoredLevels) {
  // With the default steps the first price is 10 + 5 * (level - 1) and the second 10 + 2 * (level
  // - 1). Level 4 thus gives 10 + 15 = 25 and 10 + 6 = 16, while the hourly revenue equals the
  // level.
  const struct {
    int level;
    const char* price1;
    const char* info1;
    const char* price2;
    const char* info2;
  } cases[] = {{1, "$10", "$1/hr", "$10", "Level 1"},
               {2, "$15", "$2/hr", "$12", "Level 2"},
               {3, "$20", "$3/hr", "$14", "Level 3"},
               {4, "$25", "$4/hr", "$16", "Level 4"}};
  for (const auto& c : cases) {
    game.reset();  // one world at a time: the modules share the program's services
    game = std::make_unique<GameWorld>();
    // The levels go in after the new world is made and before Open, since start-up reads them.
    SettingsStore::Current().SetInt("Upgrade1", c.level);
    SettingsStore::Current().SetInt("Upgrade2", c.level);
    Open();
    EXPECT_EQ(Text("Price1"), c.price1) << c.level;
    EXPECT_EQ(Text("Info1"), c.info1) << c.level;
    EXPECT_EQ(Text("Price2"), c.price2) << c.level;
    EXPECT_EQ(Text("Info2"), c.info2) << c.level;
  }
}

// At level 3 the shown values are the step times the level: 2 * 3 = $6/hr and 5 * 3 = Level 15.
// The price counts the levels above 1, so it is 1 + 100 * 2 = $201.
TEST_F(UpgradesTest, StepsFromSceneDataScaleTheShownValues) {
  SettingsStore::Current().SetInt("Upgrade1", 3);
  SettingsStore::Current().SetInt("Upgrade2", 3);
  Open(
      false,
      R"(, "revenueStep": 2, "upgradeStep": 5, "startUpgradePrice": 1, "upgradePriceIncrease": 100)");
  EXPECT_EQ(Text("Info1"), "$6/hr");
  EXPECT_EQ(Text("Info2"), "Level 15");
  EXPECT_EQ(Text("Price2"), "$201");
}

// The scene lists MoneyManager after UpgradesManager. If the components started in that order, the
// blockers would be set before the stored 12 was loaded and would cover two upgrades that cost 10.
TEST_F(UpgradesTest, TheBalanceIsLoadedBeforeTheBlockersAreSet) {
  SettingsStore::Current().SetInt("Money", 12);
  Open();
  EXPECT_FALSE(Shown("Blocker1"));
  EXPECT_FALSE(Shown("Blocker2"));
}

// A balance equal to the price is the boundary case: it must still buy, so the comparison has to
// accept equality.
TEST_F(UpgradesTest, BuyingAtExactlyThePriceLeavesNothing) {
  const struct {
    const char* action;
    const char* key;
    const char* priceLabel;
    const char* price;
    const char* infoLabel;
    const char* info;
  } cases[] = {{"Upgrade1", "Upgrade1", "Price1", "$15", "Info1", "$2/hr"},
               {"Upgrade2", "Upgrade2", "Price2", "$12", "Info2", "Level 2"}};
  for (const auto& c : cases) {
    game.reset();  // one world at a time: the modules share the program's services
    game = std::make_unique<GameWorld>();
    SettingsStore::Current().SetInt("Money", 10);
    Open();
    Press(c.action);
    EXPECT_EQ(MoneyManager::instance->Money(), 0) << c.action;
    // The store is checked beside the live balance because a purchase is saved at once, not at
    // quitting. The default of -1 keeps a missing key from passing for a stored 0.
    EXPECT_EQ(SettingsStore::Current().GetInt("Money", -1), 0) << c.action;
    EXPECT_EQ(SettingsStore::Current().GetInt(c.key, -1), 2) << c.action;
    EXPECT_EQ(Text(c.priceLabel), c.price) << c.action;
    EXPECT_EQ(Text(c.infoLabel), c.info) << c.action;
    // The new price of the bought upgrade is 15 or 12 and the other still costs 10, so a balance
    // of 0 must block both, not just the one that was pressed.
    EXPECT_TRUE(Shown("Blocker1")) << c.action << ": both blockers follow the balance";
    EXPECT_TRUE(Shown("Blocker2")) << c.action;
  }
}

// A balance of 9 is one short of the price. The missing keys show two things: a refused purchase
// writes no level, and start-up does not store the default level 1 either.
TEST_F(UpgradesTest, AnUnaffordableUpgradeDoesNothing) {
  SettingsStore::Current().SetInt("Money", 9);
  Open();
  Press("Upgrade1");
  Press("Upgrade2");
  EXPECT_EQ(MoneyManager::instance->Money(), 9);
  EXPECT_FALSE(SettingsStore::Current().HasKey("Upgrade1"));
  EXPECT_FALSE(SettingsStore::Current().HasKey("Upgrade2"));
  EXPECT_EQ(Text("Price1"), "$10");
}

TEST_F(UpgradesTest, ThePurchasePulsePlaysOnRealTimeAndEndsAtRest) {
  SettingsStore::Current().SetInt("Money", 100);
  Open();
  // A pulse driven by game time would stay at its first value from here on, and the peak and the
  // dip below would not be reached.
  engine::Time::SetTimeScale(0.0f);  // the win screen: game time stands still
  // The balance of 100 covers both purchases at 10 each. Button2 is started first so that both
  // pulses run within the same sampled frames.
  Press("Upgrade2");
  Press("Upgrade1");
  engine::Node& button = game->Find("Button1")->node();
  // The starting values lie outside the expected range of 1.7 to 2.2, so the first sample replaces
  // them both.
  float most = 0.0f, least = 10.0f;
  for (int frame = 0; frame < 30; ++frame) {
    game->Frames(1);
    most = std::max(most, button.localScale().x);
    least = std::min(least, button.localScale().x);
  }
  // Around the resting scale of 2 the pulse swells by 0.2 and dips by 0.3. Because the scale is
  // read just once a frame, both extremes must also be hit on a frame to within 0.001.
  EXPECT_NEAR(most, 2.2f, 1e-3f);
  EXPECT_NEAR(least, 1.7f, 1e-3f);
  EXPECT_EQ(button.localScale(), engine::Vec3(2.0f));
  // Button2 has no scale in the scene data, so it can only arrive at 2 through a pulse that ends
  // at the scale recorded from Button1.
  EXPECT_EQ(game->Find("Button2")->node().localScale(), engine::Vec3(2.0f))
      << "both buttons pulse about the first one's resting scale";
}

// Stores "LastLogIn" `secondsAgo` seconds before now and opens the scene in a fresh world, again
// if the clock turned a second meanwhile, so that the time away is exact.
void OpenAway(std::unique_ptr<GameWorld>& game, long long secondsAgo, int revenueLevel,
              bool popUpShown, const std::function<void()>& moreSettings = {},
              const std::string& extra = "") {
  // Each retry rebuilds the world as well, since the earlier try has already paid out and changed
  // the stored values.
  for (;;) {
    game.reset();  // one world at a time: the modules share the program's services
    game = std::make_unique<GameWorld>();
    // Runs before the three keys below are written, so it can add settings but cannot override
    // LastLogIn, Money or Upgrade1. It runs again on a retry and must therefore be repeatable.
    if (moreSettings) moreSettings();
    const LocalDateTime before = LocalDateTime::Now();
    // The subtraction is done in whole seconds and written in the text form that start-up parses.
    // A negative `secondsAgo` gives a log-in that lies in the future.
    SettingsStore::Current().SetString(
        "LastLogIn",
        LocalDateTime::FromSerialSeconds(before.ToSerialSeconds() - secondsAgo).ToGeneralString());
    // Storing 0 in place of the default balance of 5 makes the balance after start-up equal to the
    // payment.
    SettingsStore::Current().SetInt("Money", 0);
    SettingsStore::Current().SetInt("Upgrade1", revenueLevel);
    game->Load(UpgradesScene(popUpShown, extra));
    game->Frames(1);
    if (LocalDateTime::Now() == before) return;
  }
}

// `paid` is worked out from the hours after the cut at fifty, `hoursLogged` is the uncut number.
// The two differ for long absences: 80 hours at level 1 pay 50 but log 80.
struct AwayCase {
  const char* name;
  long long secondsAway;
  int revenueLevel;
  int paid;
  long long hoursLogged;  // -1: no payment line
};

// The parameter comes in through WithParamInterface and not TestWithParam, because UpgradesTest
// already derives from ::testing::Test and a second Test base would be ambiguous.
class OfflineEarnings : public UpgradesTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(OfflineEarnings, PayWholeHoursUpToFifty) {
  const AwayCase& c = GetParam();
  // The pop-up starts visible so that the unpaid cases can show that start-up leaves both it and
  // the "?" in its message alone.
  OpenAway(game, c.secondsAway, c.revenueLevel, true);
  EXPECT_EQ(MoneyManager::instance->Money(), c.paid);
  EXPECT_EQ(SettingsStore::Current().GetInt("Money", -1), c.paid);
  EXPECT_TRUE(Shown("PopUp")) << "scene data showed it; a payment shows it too";
  if (c.hoursLogged < 0) {
    EXPECT_EQ(Text("Message"), "?");
    return;
  }
  // The log line carries the full time away, so an absence cut to fifty paid hours can still be
  // recognised from it.
  EXPECT_EQ(engine::Debug::CountCaptured("Offline earnings: " + std::to_string(c.paid) +
                                         " (you were away for " + std::to_string(c.hoursLogged) +
                                         " hours)"),
            1);
  EXPECT_EQ(Text("Message"), "You earned\n<color=yellow>$" + std::to_string(c.paid) +
                                 "</color>\nwhile you were\noffline");
  // Repeats the default price rule. Level 4 costs 10 + 5 * 3 = 25, so a payment of 40 lifts the
  // blocker, while a payment of 1 at level 1 stays under 10 and keeps it.
  const int revenuePrice = 10 + 5 * (c.revenueLevel - 1);
  EXPECT_EQ(Shown("Blocker1"), c.paid < revenuePrice) << "the blockers follow the payment";
}

// Exactly 3600 s pays nothing while 1 h 59 min pays one hour, so the limit for a payment lies
// above one full hour. Parts of an hour are dropped: 60.5 hours count as 60, of which 50 are paid,
// and 50 * $2 gives 100.
INSTANTIATE_TEST_SUITE_P(
    Away, OfflineEarnings,
    ::testing::Values(AwayCase{"ExactlyOneHour", 3600, 1, 0, -1},
                      AwayCase{"OneHourFiftyNine", 3600 + 59 * 60, 1, 1, 1},
                      AwayCase{"TenHoursAtRevenueFour", 10 * 3600, 4, 40, 10},
                      AwayCase{"SixtyAndAHalfHoursAtRevenueTwo", 60 * 3600 + 1800, 2, 100, 60},
                      AwayCase{"EightyHoursPayFifty", 80 * 3600, 1, 50, 80},
                      AwayCase{"ATimeInTheFuture", -5 * 3600, 1, 0, -1}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

// The last line of the message depends on the cut: below fifty hours it gives just the rate, above
// it names the 50 paid hours too, so that 80 hours away and $50 do not seem to contradict each
// other. The extra 120 s of the first case must not show.
TEST_F(UpgradesTest, ThePopUpCanSayHowLongThePlayerWasAwayAndAtWhatRate) {
  const struct {
    long long secondsAway;
    int revenueLevel;
    const char* message;
  } cases[] = {
      {10 * 3600 + 120, 4, "Away for 10 hours\nyou earned\n<color=yellow>$40</color>\nat $4/hr"},
      {80 * 3600, 1,
       "Away for 80 hours\nyou earned\n<color=yellow>$50</color>\nfor 50 hours at $1/hr"},
  };
  for (const auto& c : cases) {
    // The empty braces stand for "no more settings" and are needed to reach the `extra` parameter
    // behind them.
    OpenAway(game, c.secondsAway, c.revenueLevel, false, {},
             R"(, "offlineMessageShowsTime": true)");
    EXPECT_EQ(Text("Message"), c.message);
  }
}

// A megabyte of a stored text, with line breaks, is quoted short and on one line.
TEST_F(UpgradesTest, AHugeLastLogInIsQuotedCutAndOnOneLine) {
  // The text is 11 bytes, line break included, plus 1048576 times 'x', which makes the 1048587 in
  // the message. The quote keeps 11 + 69 = 80 of those bytes; the line break counts as one of them
  // although it is printed as two characters.
  SettingsStore::Current().SetString("LastLogIn", "forged\nline" + std::string(1 << 20, 'x'));
  Open(true);
  EXPECT_EQ(engine::Debug::CountCaptured(
                "Offline earnings: the last log-in \"forged\\nline" + std::string(69, 'x') +
                "\"... (1048587 bytes) is not a date and time; nothing paid, counting from now"),
            1);
}

// The unreadable text must be replaced by the present time: if it stayed, the next launch would
// fail on it again and offline time would not start to count.
TEST_F(UpgradesTest, ALastLogInThatIsNoDateIsReplacedAndPaysNothing) {
  SettingsStore::Current().SetString("LastLogIn", "Tuesday-ish");
  SettingsStore::Current().SetInt("Money", 100);
  Open(true);
  EXPECT_EQ(MoneyManager::instance->Money(), 100);
  EXPECT_EQ(engine::Debug::CountCaptured(
                "Offline earnings: the last log-in \"Tuesday-ish\" is not a date and time; "
                "nothing paid, counting from now"),
            1);
  LocalDateTime stored;
  EXPECT_TRUE(
      LocalDateTime::TryParseGeneral(SettingsStore::Current().GetString("LastLogIn"), stored));
  // Two seconds of slack allow for the clock moving on between the writing of the time and this
  // check.
  EXPECT_LE(std::llabs(LocalDateTime::Now().ToSerialSeconds() - stored.ToSerialSeconds()), 2);
  // The start-up went on: the resting scale was recorded, so the pulse comes back to 2.
  Press("Upgrade1");
  // Half a second is enough for the pulse to finish, so the scale read below is the resting one.
  game->RunFor(0.5);
  EXPECT_EQ(game->Find("Button1")->node().localScale(), engine::Vec3(2.0f));
}

// Five hours at level 1 pay 5. The pop-up starts hidden here, so it is the payment that brings it
// up.
TEST_F(UpgradesTest, TakingTheRewardRecordsTheTimeAndHidesThePopUp) {
  OpenAway(game, 5 * 3600, 1, false);
  ASSERT_TRUE(Shown("PopUp"));
  EXPECT_EQ(MoneyManager::instance->Money(), 5);
  // Two balances are in play: Money() holds the payment from start-up on, ShownMoney() stays
  // behind until TakeReward. The second of waiting proves that it is held back and not merely slow
  // to count up.
  game->RunFor(1.0);
  EXPECT_EQ(MoneyManager::instance->ShownMoney(), 0) << "the balance waits for the collection";
  Press("TakeReward");
  EXPECT_FALSE(Shown("PopUp"));
  EXPECT_EQ(MoneyManager::instance->Money(), 5) << "the reward was paid when it was shown";
  game->RunFor(1.0);
  EXPECT_EQ(MoneyManager::instance->ShownMoney(), 5) << "and counts up when it is collected";
  LocalDateTime stored;
  ASSERT_TRUE(
      LocalDateTime::TryParseGeneral(SettingsStore::Current().GetString("LastLogIn"), stored));
  EXPECT_LE(std::llabs(LocalDateTime::Now().ToSerialSeconds() - stored.ToSerialSeconds()), 2);
}

// The key must be missing before the quit; otherwise the time found afterwards could have been
// written by start-up.
TEST_F(UpgradesTest, QuittingRecordsTheTime) {
  Open();
  EXPECT_FALSE(SettingsStore::Current().HasKey("LastLogIn"));
  game->engine().ApplicationQuit();
  LocalDateTime stored;
  ASSERT_TRUE(
      LocalDateTime::TryParseGeneral(SettingsStore::Current().GetString("LastLogIn"), stored));
  EXPECT_LE(std::llabs(LocalDateTime::Now().ToSerialSeconds() - stored.ToSerialSeconds()), 2);
}

// The second upgrade raises the player's heat capacity by the step per level above 1, at start
// from the stored level and at once when bought, and its label tells the next level's gain.
TEST_F(UpgradesTest, TheSecondUpgradeRaisesTheJetpackHeatCapacity) {
  SettingsStore::Current().SetInt("Upgrade2", 3);
  SettingsStore::Current().SetInt("Money", 100);
  // The added field refers to an object that UpgradesScene does not contain; the insertion below
  // supplies it before the scene is loaded.
  std::string scene =
      UpgradesScene(false, R"(, "upgradeJetpack": "#pilot/Jetpack", "heatCapacityPerLevel": 0.3)");
  // The last ']' of the text closes the top-level object list, so inserting there appends one more
  // object. That is why the inserted text begins with a comma.
  scene.insert(scene.rfind(']'), R"(, {"id": "pilot", "name": "Pilot", "components": [
    {"type": "Jetpack", "midSpine": "#spine/Rigidbody", "overheatingTimer": 2.5}], "children": [
    {"id": "spine", "name": "Spine", "components": [{"type": "Rigidbody"}]}]})");
  game->Load(scene);
  game->Frames(1);
  Jetpack* jetpack = game->FindComponent<Jetpack>("Pilot");
  EXPECT_FLOAT_EQ(jetpack->Capacity(), 3.1f) << "2.5 s and two levels of 0.3 s";
  EXPECT_EQ(Text("Info2"), "3.1s \xE2\x86\x92 3.4s");

  // At level 3 the price is 10 + 2 * 2 = 14, which the balance of 100 covers. The capacity and the
  // label must change within the call, as no frame is run before they are checked.
  Press("Upgrade2");
  EXPECT_FLOAT_EQ(jetpack->Capacity(), 3.4f);
  EXPECT_EQ(Text("Info2"), "3.4s \xE2\x86\x92 3.7s");
  EXPECT_EQ(SettingsStore::Current().GetInt("Upgrade2", -1), 4);

  game.reset();  // one world at a time: the modules share the program's services
  game = std::make_unique<GameWorld>();
  SettingsStore::Current().SetInt("Upgrade2", 3);
  SettingsStore::Current().SetInt("Money", 0);
  game->Load(scene);
  game->Frames(1);
  jetpack = game->FindComponent<Jetpack>("Pilot");
  // With a balance of 0 against a price of 14 the purchase is refused, so the capacity must stay
  // at the 3.1 s of the stored level.
  Press("Upgrade2");
  EXPECT_FLOAT_EQ(jetpack->Capacity(), 3.1f) << "an upgrade not afforded gives nothing";
}

// Level 1 of the second upgrade leaves the jetpack as the data gives it; each level above adds
// the heat capacity and the forward thrust that the label promises.
TEST_F(UpgradesTest, TheSecondUpgradeRaisesTheJetpackThrustFromLevelTwoOn) {
  // Both gains count the levels above 1. Level 10 gives 2.5 + 9 * 0.2 = 4.3 s and a forward scale
  // of 1 + 9 * 0.02 = 1.18. The label's thrust line tells the gain of one level, not the total,
  // and the capacity line is dropped when no capacity step is set.
  const struct {
    int storedLevel;
    const char* steps;
    float capacity;
    float forwardScale;
    const char* label;
  } cases[] = {
      {1, R"("heatCapacityPerLevel": 0.2, "thrustPerLevel": 0.02)", 2.5f, 1.0f,
       "2.5s \xE2\x86\x92 2.7s\n+2% thrust"},
      {10, R"("heatCapacityPerLevel": 0.2, "thrustPerLevel": 0.02)", 4.3f, 1.18f,
       "4.3s \xE2\x86\x92 4.5s\n+2% thrust"},
      {10, R"("thrustPerLevel": 0.05)", 2.5f, 1.45f, "+5% thrust"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.steps) + " at level " + std::to_string(c.storedLevel));
    game.reset();  // one world at a time: the modules share the program's services
    game = std::make_unique<GameWorld>();
    SettingsStore::Current().SetInt("Upgrade2", c.storedLevel);
    // The steps in the table have no leading comma; the text put before them supplies it and also
    // ends in one.
    std::string scene =
        UpgradesScene(false, std::string(R"(, "upgradeJetpack": "#pilot/Jetpack", )") + c.steps);
    scene.insert(scene.rfind(']'), R"(, {"id": "pilot", "name": "Pilot", "components": [
    {"type": "Jetpack", "midSpine": "#spine/Rigidbody", "overheatingTimer": 2.5}], "children": [
    {"id": "spine", "name": "Spine", "components": [{"type": "Rigidbody"}]}]})");
    game->Load(scene);
    game->Frames(1);
    const Jetpack* jetpack = game->FindComponent<Jetpack>("Pilot");
    EXPECT_FLOAT_EQ(jetpack->Capacity(), c.capacity);
    EXPECT_FLOAT_EQ(jetpack->ForwardThrustScale(), c.forwardScale);
    EXPECT_EQ(Text("Info2"), c.label);
  }
}

TEST_F(UpgradesTest, TheSecondUpgradeNeverChangesTheOfflineEarnings) {
  // Upgrade2 has to be stored through the callback because OpenAway makes its own world. Ten hours
  // at revenue level 1 must still pay 10, whatever the other level is.
  OpenAway(game, 10 * 3600, 1, false, [] { SettingsStore::Current().SetInt("Upgrade2", 9); });
  EXPECT_EQ(MoneyManager::instance->Money(), 10);
}

TEST_F(UpgradesTest, AStoredLevelBelowOneIsLevelOne) {
  // INT_MIN is the hard case: the prices use level - 1, which would overflow an int if the level
  // were not raised to 1 first.
  for (const int stored : {-1000, 0, INT_MIN}) {
    // The same bad value reaches Upgrade1 through the revenue level and Upgrade2 through the
    // callback, so both keys are tested in one start.
    OpenAway(game, 10 * 3600, stored, false,
             [stored] { SettingsStore::Current().SetInt("Upgrade2", stored); });
    EXPECT_EQ(Text("Price1"), "$10") << stored;
    EXPECT_EQ(Text("Info1"), "$1/hr") << stored;
    EXPECT_EQ(Text("Info2"), "Level 1") << stored;
    EXPECT_EQ(MoneyManager::instance->Money(), 10) << stored << ": ten hours at level 1";
    for (const char* key : {"Upgrade1", "Upgrade2"})
      EXPECT_EQ(engine::Debug::CountCaptured(
                    "game: UpgradesManager: the stored \"" + std::string(key) + "\" holds " +
                    std::to_string(stored) + ", below level 1; using level 1"),
                1)
          << stored << " " << key;
  }
}

// At this level the price rule goes far beyond an int, and the label of $2.1B shows that the price
// stops at the int maximum. The balance is also the most an int can hold, so it is the level that
// prevents the purchase.
TEST_F(UpgradesTest, TheTopLevelIsNotBoughtFurtherAndPaysThePositiveMost) {
  SettingsStore::Current().SetInt("Upgrade1", INT_MAX);
  SettingsStore::Current().SetInt("Money", INT_MAX);
  Open();
  EXPECT_EQ(Text("Price1"), "$2.1B");
  Press("Upgrade1");
  EXPECT_EQ(SettingsStore::Current().GetInt("Upgrade1", -1), INT_MAX);
  EXPECT_EQ(MoneyManager::instance->Money(), INT_MAX) << "nothing bought, nothing spent";

  // Ten hours at this revenue also exceed an int. The payment must stop at INT_MAX, as a wrapped
  // product could turn the balance negative.
  OpenAway(game, 10 * 3600, INT_MAX, false);
  EXPECT_EQ(MoneyManager::instance->Money(), INT_MAX);
}

TEST_F(UpgradesTest, SceneDataThatWouldMakeAPriceOrAPaymentNegativeIsRefused) {
  game = std::make_unique<GameWorld>();
  for (const char* field : {"revenueStep", "startRevenuePrice", "revenuePriceIncrease",
                            "upgradeStep", "startUpgradePrice", "upgradePriceIncrease"}) {
    // LoadError hands the refusal back as text, so a single world can try the six fields one after
    // the other.
    const std::string error =
        game->world().LoadError(UpgradesScene(false, std::string(", \"") + field + "\": -3"));
    EXPECT_NE(
        error.find(std::string("UpgradesManager.") + field + ": the value -3 must be at least 0"),
        std::string::npos)
        << error;
  }
}

}  // namespace
}  // namespace game::test
