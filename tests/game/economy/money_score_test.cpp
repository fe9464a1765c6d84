// The money balance and the score tally with its stored coin total.
#include <gtest/gtest.h>

#include <climits>

#include "engine/storage/settings_store.h"
#include "engine/ui/text_label.h"
#include "game/economy/money_manager.h"
#include "game/economy/score_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

using engine::SettingsStore;

// Runs the money and score managers in small scenes and compares three things: the value in
// memory, the value in the settings store and the text on the labels. Stored values are written
// before the scene loads, because the managers take them up at start. Money is stored at once
// while its label may lag behind and count up, so the tests read the label both right after a
// change and some time later. The label starts as "?" to show that the manager has written it.
const char* kMoneyScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "SaveLoadManager"},
    {"type": "MoneyManager", "moneyDisplay": "#label/TextLabel"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "label", "name": "MoneyLabel", "components": [{"type": "TextLabel", "text": "?"}]}]}
]})";

class MoneyTest : public ::testing::Test {
 protected:
  // Values a test wants in the store must be set before this call. A failed assertion here only
  // leaves this function, so the test body still goes on.
  void Open() {
    game.Load(kMoneyScene);
    game.Frames(1);
    money = MoneyManager::instance;
    ASSERT_NE(money, nullptr);
  }
  std::string Label() { return game.FindComponent<engine::TextLabel>("MoneyLabel")->text(); }
  GameWorld game;
  MoneyManager* money = nullptr;
};

TEST_F(MoneyTest, FirstLaunchStartsWithFive) {
  Open();
  EXPECT_EQ(money->Money(), 5);
  EXPECT_EQ(Label(), "$5");
  EXPECT_FALSE(SettingsStore::Current().HasKey("Money")) << "nothing is written at start";
}

// A negative balance is neither raised to zero nor replaced by the starting five, and the label
// puts the minus before the dollar sign.
TEST_F(MoneyTest, TheStoredBalanceIsTakenAsItIs) {
  SettingsStore::Current().SetInt("Money", -40);
  Open();
  EXPECT_EQ(money->Money(), -40);
  EXPECT_EQ(Label(), "-$40");
}

TEST_F(MoneyTest, HasMoneyIsTrueUpToTheBalance) {
  SettingsStore::Current().SetInt("Money", 20);
  Open();
  // With 20 in hand the price may equal the balance but not exceed it. Prices of zero or less pass
  // by the same comparison.
  const struct {
    int price;
    bool has;
  } cases[] = {{19, true}, {20, true}, {21, false}, {0, true}, {-5, true}};
  for (const auto& c : cases) EXPECT_EQ(money->HasMoney(c.price), c.has) << c.price;
}

TEST_F(MoneyTest, EveryChangeIsStoredAtOnceAndMoneyAddedCountsUpOnTheLabel) {
  Open();
  // The steps build on each other from the starting 5. In the last one INT_MAX - 3 plus 10 would
  // overflow an int, so the balance stops at INT_MAX.
  const struct {
    int amount;
    int balance;
    const char* before;  // the label at once
    const char* after;   // once the count is over
  } steps[] = {{0, 5, "$5", "$5"},
               {7, 12, "$5", "$12"},
               {-12, 0, "$0", "$0"},  // spending shows at once
               {-3, -3, "-$3", "-$3"},
               {INT_MAX, INT_MAX - 3, "-$3", "$2.1B"},
               {10, INT_MAX, "$2.1B", "$2.1B"}};
  for (const auto& s : steps) {
    money->ChangeMoney(s.amount);
    EXPECT_EQ(money->Money(), s.balance) << s.amount;
    EXPECT_EQ(SettingsStore::Current().GetInt("Money", 0), s.balance) << s.amount;
    EXPECT_EQ(Label(), s.before) << s.amount;
    // This wait outlasts the count, so the next step starts from a label that has caught up with
    // the balance.
    game.RunFor(0.7);
    EXPECT_EQ(Label(), s.after) << s.amount;
  }
}

TEST_F(MoneyTest, TheCountRisesSteadilyOnRealTimeWhileTheGameIsFrozen) {
  Open();
  // With game time stopped, a count driven by scaled time would stay at 5 for good.
  game.engine().SetTimeScale(0.0f);  // as on the win screen
  money->ChangeMoney(995);
  long long last = money->ShownMoney();
  EXPECT_EQ(last, 5);
  int risen = 0;
  for (int frame = 0; frame < 30; ++frame) {  // half a second
    game.Frames(1);
    EXPECT_GE(money->ShownMoney(), last);
    // Adds one for each frame in which the shown sum grew. More than 20 of the 30 frames must do
    // so, which a jump to the final sum would fail.
    risen += money->ShownMoney() > last;
    last = money->ShownMoney();
  }
  EXPECT_GT(risen, 20) << "it counts, it does not jump";
  EXPECT_LT(last, 1000);
  // Half a second has passed and the sum is still under 1000; with these 0.2 s the count must be
  // complete.
  game.RunFor(0.2);
  EXPECT_EQ(money->ShownMoney(), 1000);
  EXPECT_EQ(Label(), "$1K");
}

TEST_F(MoneyTest, MoneyShownLaterIsStoredAtOnceAndCountedUpWhenCollected) {
  Open();
  money->ChangeMoneyShownLater(40, "offline");
  EXPECT_EQ(SettingsStore::Current().GetInt("Money", 0), 45) << "nothing is lost before the tap";
  // The balance is now 45 - 5 = 40, of which 40 is still held back, so the label shows $0. The
  // second of waiting after it proves that held money does not count up by itself.
  money->ChangeMoney(-5);  // a purchase meanwhile
  game.RunFor(1.0);
  EXPECT_EQ(Label(), "$0");
  money->CountUpHeldMoney();
  game.RunFor(1.0);
  EXPECT_EQ(Label(), "$40");
  EXPECT_EQ(money->Money(), 40);
}

TEST_F(MoneyTest, ABalanceWithoutALabelIsStillKept) {
  // Loads its own scene instead of calling Open, since here the manager has no moneyDisplay to
  // write to. The balance still goes from 5 to 8.
  game.Load(R"({"objects": [{"name": "M", "components": [{"type": "SaveLoadManager"},
    {"type": "MoneyManager"}]}]})");
  game.Frames(1);
  MoneyManager::instance->ChangeMoney(3);
  EXPECT_EQ(SettingsStore::Current().GetInt("Money", 0), 8);
}

const char* kScoreScene = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "ScoreManager", "winDisplayScore": "#win/TextLabel", "failDisplayScore": "#fail/TextLabel",
     "displayCoins": "#coins/TextLabel", "canvas": "#canvas", "scorePopUpTemplate": "tpl:test/pop-up"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "win", "name": "WinScore", "components": [{"type": "TextLabel"}]},
    {"id": "fail", "name": "FailScore", "components": [{"type": "TextLabel"}]},
    {"id": "coins", "name": "Coins", "components": [{"type": "TextLabel", "text": "?"}]}]}
]})";

class ScoreTest : public ::testing::Test {
 protected:
  void Open() {
    // The template has to be registered before the scene that names it is loaded.
    game.PutTemplate("test/pop-up", R"({"object": {"name": "PopUp"}})");
    game.Load(kScoreScene);
    game.Frames(1);
    score = ScoreManager::instance;
    ASSERT_NE(score, nullptr);
  }
  std::string Text(const char* name) { return game.FindComponent<engine::TextLabel>(name)->text(); }
  GameWorld game;
  ScoreManager* score = nullptr;
};

TEST_F(ScoreTest, TheCoinTotalIsLoadedAndShownAtStart) {
  SettingsStore::Current().SetInt("Coins", 31);
  Open();
  EXPECT_EQ(Text("Coins"), "31");
}

// The coins afterwards are 10 + score + bonus: 10 + 12 + 3 = 25, and 10 + 4 - 2 = 12. The win text
// shows a bonus only when it is above zero, though a negative one still counts in the total; the
// fail text shows the score alone.
struct ResultCase {
  int score;
  int bonus;
  const char* winText;
  const char* failText;
  int coinsAfter;  // from 10 stored
};

class ScoreResults : public ScoreTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ScoreResults, ShowTheScoreAndBankIt) {
  const ResultCase& c = GetParam();
  // Stored before Open, so the label reads 10 from the start and can later show that banking
  // leaves it untouched.
  SettingsStore::Current().SetInt("Coins", 10);
  Open();
  score->AddScore(c.score);
  score->SetBonus(99);
  score->SetBonus(c.bonus);  // the last bonus holds
  EXPECT_EQ(score->TotalScore(), c.score + c.bonus);
  score->DisplayScore();
  EXPECT_EQ(Text("WinScore"), c.winText);
  EXPECT_EQ(Text("FailScore"), c.failText);
  EXPECT_EQ(SettingsStore::Current().GetInt("Coins", 0), c.coinsAfter);
  EXPECT_EQ(Text("Coins"), "10") << "the coin label is written only at start";
  EXPECT_EQ(score->TotalScore(), c.bonus) << "the score is banked, the bonus stays";
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreResults,
                         ::testing::Values(ResultCase{12, 3, "<color=white>+12</color> +3", "+12",
                                                      25},
                                           ResultCase{12, 0, "<color=white>+12</color>", "+12", 22},
                                           ResultCase{4, -2, "<color=white>+4</color>", "+4", 12},
                                           ResultCase{0, 0, "<color=white>+0</color>", "+0", 10}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                           // gtest allows no minus sign in a case name, so a bonus of -2 gives
                           // Score4BonusMinus2.
                           return "Score" + std::to_string(info.param.score) + "Bonus" +
                                  (info.param.bonus < 0
                                       ? "Minus" + std::to_string(-info.param.bonus)
                                       : std::to_string(info.param.bonus));
                         });

TEST_F(ScoreTest, EachScoreAdditionSpawnsAPopUpUnderTheCanvas) {
  Open();
  score->AddScore(1);
  score->AddScore(2);
  int popUps = 0;
  // The engine's list may contain null entries, so each pointer is tested before its name is read.
  for (engine::GameObject* o : game.engine().objects())
    if (o && o->name() == "PopUp") {
      ++popUps;
      EXPECT_EQ(o->node().parent(), &engine::GameObject::Find("Canvas")->node());
    }
  EXPECT_EQ(popUps, 2);
}

}  // namespace
}  // namespace game::test
