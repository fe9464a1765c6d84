// The win screen tells the result: the heading shouts the place, the reward counts up with its
// multiplier to exactly the sum paid, the confetti flies over the screen, and the balance counts
// up to the money stored at once.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/ui.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_text.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/reward_count_up.h"
#include "game/ui/win_heading.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// The ending follows the last two digits before the last one: 11, 12, 13 and 111 take "th", while
// 21, 22, 23 and 101 follow their last digit. Just first place gets the exclamation mark, so 21
// gives "21st" without it, and zero or a negative place gives an empty heading.
TEST(WinHeading, NamesThePlaceAsAPlayerSaysIt) {
  const struct {
    int place;
    const char* heading;
  } cases[] = {{1, "1st!"},  {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {10, "10th"},
               {11, "11th"}, {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"},
               {23, "23rd"}, {101, "101st"}, {111, "111th"}, {0, ""},      {-2, ""}};
  for (const auto& c : cases) EXPECT_EQ(PlaceHeading(c.place), c.heading) << c.place;
}

// The UI manager with the win screen's heading, place label and reward count-up.
const char* kWinScreen = R"({"objects": [
  {"name": "Managers", "components": [{"type": "UIManager", "placeDisplay": "#place/TextLabel",
    "coinRewardDisplay": "#reward/TextLabel", "winHeading": "#heading/WinHeading",
    "rewardCountUp": "#reward/RewardCountUp"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "heading", "name": "Heading", "components": [{"type": "TextLabel", "text": "YOU WIN!"},
      {"type": "WinHeading", "headingDisplay": "#heading/TextLabel", "medal": "#medal/Image",
       "placeColors": [[1, 0.8, 0, 1], [0.8, 0.8, 0.8, 1], [0.8, 0.5, 0.3, 1], [0, 0, 1, 1]]}]},
    {"id": "medal", "name": "Medal", "active": false, "components": [{"type": "Image"}]},
    {"id": "place", "name": "Place", "components": [{"type": "TextLabel"}]},
    {"id": "reward", "name": "Reward", "components": [{"type": "TextLabel"},
      {"type": "RewardCountUp", "rewardDisplay": "#reward/TextLabel",
       "multiplierDisplay": "#multiplier", "baseReward": 1, "multiplierDelay": 0.4,
       "countUpSeconds": 0.8}]},
    {"id": "multiplier", "name": "Multiplier", "components": [{"type": "TextLabel"}]}]}
]})";

// Each test starts from kWinScreen with game time stopped, so whatever still moves on the screen
// has to run on real time.
class WinScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Load(kWinScreen);
    game.Frames(1);
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use
    // UIManager::instance without checking it again.
    ASSERT_NE(UIManager::instance, nullptr);
    game.engine().SetTimeScale(0.0f);  // as after the win
  }
  std::string Text(const std::string& name) {
    return game.FindComponent<engine::TextLabel>(name)->text();
  }
  // Asks for activeInHierarchy, so an element under an inactive parent counts as hidden too.
  bool Shows(const std::string& name) { return game.Find(name)->activeInHierarchy(); }
  GameWorld game;
};

TEST_F(WinScreenTest, TheHeadingAndTheMedalTakeThePlaceTheFinishGives) {
  EXPECT_EQ(Text("Heading"), "YOU WIN!") << "a win without a finish keeps its own words";
  EXPECT_FALSE(Shows("Medal"));
  // The scene lists four colours: places 1 to 4 take them in order, and 9 falls back to the
  // fourth. The place label stays empty from fourth place on.
  const struct {
    int place;
    const char* heading;
    const char* placeLabel;
    engine::Color color;
    bool medal;  // on the podium
  } cases[] = {{1, "1st!", "1st\nPLACE", {1, 0.8f, 0, 1}, true},
               {2, "2nd", "2nd\nPLACE", {0.8f, 0.8f, 0.8f, 1}, true},
               {3, "3rd", "3rd\nPLACE", {0.8f, 0.5f, 0.3f, 1}, true},
               {4, "4th", "", {0, 0, 1, 1}, false},
               {9, "9th", "", {0, 0, 1, 1}, false}};  // beyond the list: its last colour
  for (const auto& c : cases) {
    UIManager::instance->SetPlace(c.place);
    EXPECT_EQ(Text("Heading"), c.heading) << c.place;
    EXPECT_EQ(Text("Place"), c.placeLabel) << c.place;
    EXPECT_EQ(game.FindComponent<engine::TextLabel>("Heading")->color(), c.color) << c.place;
    // The medal takes the colour for fourth and ninth place as well, although it is hidden there.
    EXPECT_EQ(game.FindComponent<engine::Image>("Medal")->color(), c.color) << c.place;
    EXPECT_EQ(Shows("Medal"), c.medal) << c.place;
  }
  // The loop ended on place 9, so an ignored zero leaves "9th" standing.
  UIManager::instance->SetPlace(0);
  EXPECT_EQ(Text("Heading"), "9th") << "no place is no reason to blank the heading";
}

TEST_F(WinScreenTest, TheRewardCountsUpWithItsMultiplierToExactlyTheSumPaid) {
  // The base reward in kWinScreen is 1. Rewards of 0 and 1 have nothing to multiply, so they show
  // in full at once without a multiplier; larger ones start at 1. INT_MAX checks that counting up
  // to the largest int neither overflows nor overshoots.
  const struct {
    int reward;
    bool multiplied;  // shows the base, then "x" and the reward over the base
    long long first;  // what shows at once
  } cases[] = {{0, false, 0}, {1, false, 1},      {8, true, 1},
               {37, true, 1}, {2000000, true, 1}, {INT_MAX, true, 1}};
  for (const auto& c : cases) {
    UIManager::instance->SetCoinReward(c.reward);
    auto* count = game.FindComponent<RewardCountUp>("Reward");
    EXPECT_EQ(count->ShownReward(), c.first) << c.reward;
    EXPECT_FALSE(Shows("Multiplier")) << c.reward << ": the multiplier waits its turn";
    long long last = count->ShownReward();
    int steps = 0;
    // The delay of 0.4 s and the count of 0.8 s fit well within these 150 frames, so the end value
    // must have been reached when the loop is over.
    for (int frame = 0; frame < 150; ++frame) {  // 2.5 s of real time, game time frozen
      game.Frames(1);
      EXPECT_GE(count->ShownReward(), last) << c.reward;
      EXPECT_LE(count->ShownReward(), c.reward) << c.reward;
      // Counts the frames in which the number changed. From 1 to 8 there are at most 7 changes, so
      // more than 3 are asked for; rewards above 30 have to change in more than 20 frames.
      steps += count->ShownReward() != last;
      last = count->ShownReward();
    }
    EXPECT_EQ(count->ShownReward(), c.reward);
    EXPECT_EQ(Text("Reward"), FormatMoney(c.reward));
    EXPECT_EQ(Shows("Multiplier"), c.multiplied) << c.reward;
    if (c.multiplied) {
      // With a base of 1 the multiplier equals the reward itself, as in "x8" for 8.
      EXPECT_EQ(Text("Multiplier"), "x" + std::to_string(c.reward)) << c.reward;
      EXPECT_GT(steps, c.reward > 30 ? 20 : 3) << c.reward << ": it counts, it does not jump";
    }
  }
  // Relies on INT_MAX being the last case: 2147483647 is shown as "$2.1B".
  EXPECT_EQ(Text("Reward"), "$2.1B") << "a large reward counts in the short form";
}

TEST_F(WinScreenTest, TheMultiplierShowsBeforeTheCountAndACountStartsOverWhenCalledAgain) {
  UIManager::instance->SetCoinReward(8);
  auto* count = game.FindComponent<RewardCountUp>("Reward");
  // 0.3 s lies before the multiplier's delay of 0.4 s and the next 0.3 s passes it. At 0.6 s the
  // multiplier is visible while the number is still 1, so the count starts some time after the
  // multiplier appears.
  game.RunFor(0.3);
  EXPECT_FALSE(Shows("Multiplier"));
  EXPECT_EQ(Text("Reward"), "$1") << "the base first";
  game.RunFor(0.3);
  EXPECT_TRUE(Shows("Multiplier"));
  EXPECT_EQ(count->ShownReward(), 1) << "the count waits for the multiplier to land";
  // The second call comes while the first run is unfinished. It has to hide the multiplier again
  // and end on 3, with nothing left of the 8.
  UIManager::instance->SetCoinReward(3);
  EXPECT_FALSE(Shows("Multiplier"));
  game.RunFor(2.0);
  EXPECT_EQ(Text("Multiplier"), "x3");
  EXPECT_EQ(Text("Reward"), "$3");
}

// With a base of 5, a reward of 12 is no whole multiple, so it counts from 0 and shows no
// multiplier. 15 is three times 5, so it starts at 5 and ends with "x3".
TEST(RewardCountUp, ARewardThatIsNoMultipleOfTheBaseCountsFromNothing) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "reward", "name": "Reward", "components": [{"type": "TextLabel"},
      {"type": "RewardCountUp", "rewardDisplay": "#reward/TextLabel",
       "multiplierDisplay": "#multiplier", "baseReward": 5}]},
    {"id": "multiplier", "name": "Multiplier", "components": [{"type": "TextLabel"}]}]}]})");
  game.Frames(1);
  auto* count = game.FindComponent<RewardCountUp>("Reward");
  auto* label = game.FindComponent<engine::TextLabel>("Reward");
  count->CountUp(12);
  EXPECT_EQ(count->ShownReward(), 0);
  game.RunFor(2.0);
  EXPECT_EQ(label->text(), "$12");
  // activeSelf reads the object's own flag, so this proves that the multiplier itself was switched
  // off, not a parent.
  EXPECT_FALSE(game.Find("Multiplier")->activeSelf());
  count->CountUp(15);
  EXPECT_EQ(count->ShownReward(), 5) << "three times the base starts from the base";
  game.RunFor(2.0);
  EXPECT_EQ(game.FindComponent<engine::TextLabel>("Multiplier")->text(), "x3");
  EXPECT_EQ(label->text(), "$15");
}

// No frame runs between SetCoinReward and the checks, so the full amount has to be set within the
// call; an inactive count-up cannot rely on later frames.
TEST_F(WinScreenTest, AHiddenScreenShowsTheRewardAtOnce) {
  game.Find("Reward")->SetActive(false);
  UIManager::instance->SetCoinReward(40);
  EXPECT_EQ(Text("Reward"), "$40");
  EXPECT_EQ(game.FindComponent<RewardCountUp>("Reward")->ShownReward(), 40);
}

// Two origins with 20 pieces each give the 40 pieces the test expects. Both sit at 0.3 of the
// height on the side edges, so a piece above 0.5 must have climbed there.
const char* kConfetti = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920],
    "screenMatchMode": 1}], "children": [
    {"name": "Confetti", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "ConfettiBurst", "origins": [[0, 0.3], [1, 0.3]], "aimPoint": [0.5, 0.9],
       "piecesPerOrigin": 20, "spreadDegrees": 22, "minSpeed": 1800, "maxSpeed": 3200, "gravity": 1000, "drag": 1.6,
       "lifetime": 4, "fadeSeconds": 0.8, "colors": [[1, 0, 0, 1], [0, 0, 1, 1]]}]}]}
]})";

// Where the pieces are drawn now, as fractions of the element's rectangle.
std::vector<engine::Vec2> PiecesAt(const ConfettiBurst& confetti) {
  // The mesh is built for the same rectangle that the positions are divided by, so the result does
  // not depend on the screen size: 0 to 1 on both axes is inside the element. Each piece is
  // represented by its first vertex, a corner and not its middle.
  const engine::UiRect rect = confetti.rectTransform()->rect();
  engine::UiMesh mesh;
  confetti.BuildMesh(mesh, rect, engine::Color(1.0f), 1.0f);
  std::vector<engine::Vec2> out;
  for (const engine::UiMesh::Part& part : mesh.parts)
    for (size_t i = 0; i < part.vertices.size(); i += 6)  // two triangles a piece
      out.push_back((part.vertices[i].position - rect.min()) / rect.size());
  return out;
}

TEST(ConfettiBurst, ShootsOverTheScreenOnRealTimeAndIsGoneAfterItsLifetime) {
  GameWorld game;
  game.Load(kConfetti);
  game.Frames(1);
  // Time is frozen before the burst is shown, so the whole flight is checked on real time.
  game.engine().SetTimeScale(0.0f);
  game.Find("Confetti")->SetActive(true);
  auto* confetti = game.FindComponent<ConfettiBurst>("Confetti");
  // Read without running a frame: activating the object is enough to shoot the burst.
  EXPECT_EQ(confetti->PiecesInFlight(), 40);
  game.RunFor(0.8);
  const std::vector<engine::Vec2> high = PiecesAt(*confetti);
  ASSERT_EQ(high.size(), 40u);
  int upperHalf = 0, onScreen = 0;
  for (const engine::Vec2& p : high) {
    upperHalf += p.y > 0.5f;
    onScreen += p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1;
  }
  EXPECT_GT(upperHalf, 20) << "thrown up high although game time is frozen";
  EXPECT_GT(onScreen, 30) << "most pieces fly where they are seen";
  // Together with the 0.8 s before, 4.3 s have passed, just over the lifetime of 4 s.
  game.RunFor(3.5);
  EXPECT_EQ(confetti->PiecesInFlight(), 0);
  EXPECT_TRUE(PiecesAt(*confetti).empty()) << "nothing is left on the screen";
  // Hiding and showing the object again is what starts a new burst.
  game.Find("Confetti")->SetActive(false);
  game.Find("Confetti")->SetActive(true);
  EXPECT_EQ(confetti->PiecesInFlight(), 40) << "every showing shoots a fresh burst";
}

// The developer's instant win on the main scene, with nothing stored.
class MainSceneWin : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    engine::Input::SetDeveloperShortcuts(true);
  }
  // The second argument makes this tap the instant win; a tap without it starts the run. The frame
  // after it lets the game act on the win before a test looks.
  void Win() {
    game.Tap(kOffInterface, 1);
    game.Frames(1);
  }
  // The shortcut setting is static and outlives this test's world, so it is switched off for the
  // tests that follow.
  void TearDown() override { engine::Input::SetDeveloperShortcuts(false); }
  std::string Text(const std::string& name) {
    return game.FindComponent<engine::TextLabel>(name)->text();
  }
  GameWorld game;
};

TEST_F(MainSceneWin, TheMoneyIsStoredAtOnceAndTheBalanceCountsUpToIt) {
  Win();
  ASSERT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Win);
  const int stored = engine::SettingsStore::Current().GetInt("Money", 0);
  EXPECT_GT(stored, 5) << "the reward is written at the win";
  EXPECT_EQ(stored, MoneyManager::instance->Money());
  // Checked right after the win, while the shown balance still lags behind the stored one.
  EXPECT_LT(MoneyManager::instance->ShownMoney(), stored) << "the balance counts, not jumps";
  game.RunFor(4.0);
  EXPECT_EQ(MoneyManager::instance->ShownMoney(), stored);
  EXPECT_EQ(Text("Money"), FormatMoney(stored));
  // The balance holds 5 before the win, so the reward is the stored sum less 5.
  EXPECT_EQ(Text("Coin Reward"), FormatMoney(stored - 5)) << "the reward shown is the one paid";
}

TEST_F(MainSceneWin, TheConfettiFliesOverTheWinScreen) {
  Win();
  auto* confetti = game.FindComponent<ConfettiBurst>("Win Confetti Pieces");
  ASSERT_NE(confetti, nullptr);
  game.RunFor(0.8);
  int upperHalf = 0;
  // Pieces that left through the sides do not count, however high they are.
  for (const engine::Vec2& p : PiecesAt(*confetti)) upperHalf += p.y > 0.5f && p.x > 0 && p.x < 1;
  EXPECT_GT(upperHalf, 20);
  EXPECT_EQ(Text("Win Heading"), "YOU WIN!") << "the instant win crosses no finish line";
}

TEST_F(MainSceneWin, TheScreenShowsThePlaceOfTheFinishAndTheMultiplierOfTheWall) {
  game.Tap(kOffInterface);
  game.Frames(1);
  // The place and the wall's value are set before the win, so that they are there when the win
  // screen shows its result.
  UIManager::instance->SetPlace(2);  // as the finish line does when a bot finished first
  ASSERT_NE(MultiplierWall::instance, nullptr);
  MultiplierWall::instance->Hit(8);  // as the section the shot enters does
  Win();
  EXPECT_EQ(Text("Win Heading"), "2nd");
  EXPECT_EQ(Text("Place"), "2nd\nPLACE");
  auto shows = [&](const char* name) { return game.Find(name)->activeInHierarchy(); };
  // In turn, on real time: the place and the stars, the section's value, the place's factor,
  // then the reward counting up, then the balance counting it in.
  const int before = static_cast<int>(MoneyManager::instance->ShownMoney());
  // The waits add up to about 0.8, 1.2, 1.6, 2.6 and 3.6 s after the win, and each lands between
  // two stages. A change to the timing of the win sequence has to be matched here.
  game.RunFor(0.8);
  EXPECT_FALSE(shows("Reward Section")) << "the stars first";
  EXPECT_EQ(Text("Coin Reward"), "");
  game.RunFor(0.4);
  EXPECT_TRUE(shows("Reward Section"));
  EXPECT_EQ(Text("Reward Section"), "WALL $8");
  EXPECT_FALSE(shows("Reward Multiplier"));
  game.RunFor(0.4);
  EXPECT_TRUE(shows("Reward Multiplier"));
  // The two escaped bytes are the UTF-8 multiplication sign. The literal is split because the hex
  // escape would otherwise take the digit 1 as part of itself. Second place has the factor 1, so
  // the wall's 8 stays $8.
  EXPECT_EQ(Text("Reward Multiplier"),
            "2nd PLACE \xC3\x97"
            "1");
  EXPECT_EQ(Text("Coin Reward"), "");
  EXPECT_EQ(MoneyManager::instance->ShownMoney(), before) << "the balance waits for the count";
  game.RunFor(1.0);
  EXPECT_EQ(Text("Coin Reward"), "$8");
  game.RunFor(1.0);
  EXPECT_EQ(MoneyManager::instance->ShownMoney(), before + 8) << "counted into the balance";
  EXPECT_EQ(Text("Claim Button Label"), "KEEP $8\nREPLAY LEVEL 1");
  EXPECT_EQ(Text("Next Button Label"), "KEEP $8\nON TO LEVEL 2");
  // The labels are now at their fullest, so the layout is checked on a short phone, a tall phone
  // and a wider tablet shape. The frame after each resize lets the layout follow.
  for (const auto& [w, h] : {std::pair{540, 960}, {540, 1170}, {768, 1024}}) {
    engine::Screen::SetSize(w, h);
    game.Frames(1);
    for (const engine::LayoutProblem& p : engine::LayoutChecker::Check())
      ADD_FAILURE() << w << "x" << h << ": " << p.ToText();
  }
  // The screen size is static as well, so it is put back for later tests.
  engine::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace game::test
