// The race progress bar (fill and markers along world z) and the result stars.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/show_stars.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// A bot whose hip is its third child, placed at z.
std::string Bot(const std::string& name, float z) {
  // The children have no position of their own, so the hip begins at the bot's z. The object ends
  // in a comma so that several bots can be joined, and no bots at all still leaves valid JSON in
  // BarScene.
  return R"({"name": ")" + name + R"(", "tag": "Bot", "position": [0, 0, )" + std::to_string(z) +
         R"(], "children": [{"name": ")" + name + R"(Head"}, {"name": ")" + name +
         R"(Arm"}, {"name": ")" + name + R"(Hip"}]},)";
}

// The player starts at z 10 and the finish is at z 110, so the track is 100 long and a marker's x
// is -100 + 2 * (z - 10): z 60 gives 0 and z 85 gives 50. The fill of 0.7 and the markers' x of 7
// are values the bar would not produce in these tests, which shows whether it wrote to them.
std::string BarScene(const std::string& bots) {
  return R"({"objects": [
    {"name": "Player", "tag": "Player", "position": [0, 0, 10], "children": [
      {"name": "Ragdoll", "children": [{"name": "PlayerHip", "position": [0, 1, 0]}]}]},
    {"name": "Finish", "tag": "FinishLine", "position": [3, 0, 110]},)" +
         bots + R"(
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "ProgressBar",
        "progressBarFill": "#fill/Image", "playerIndicator": "#me/RectTransform",
        "botIndicator1": "#b1/RectTransform", "botIndicator2": "#b2/RectTransform",
        "moreBotIndicators": ["#b3/RectTransform", "#b4/RectTransform"]}], "children": [
        {"id": "fill", "name": "Fill", "components": [{"type": "Image", "fillAmount": 0.7}]},
        {"id": "me", "name": "PlayerMarker", "position": [7, 20, 0], "components": [{"type": "RectTransform"}]},
        {"id": "b1", "name": "BotMarker1", "position": [7, 30, 0], "components": [{"type": "RectTransform"}]},
        {"id": "b2", "name": "BotMarker2", "position": [7, 40, 0], "components": [{"type": "RectTransform"}]},
        {"id": "b3", "name": "BotMarker3", "position": [7, 50, 0], "components": [{"type": "RectTransform"}]},
        {"id": "b4", "name": "BotMarker4", "position": [7, 60, 0], "components": [{"type": "RectTransform"}]}]}]}
  ]})";
}

class ProgressBarTest : public ::testing::Test {
 protected:
  void Open(const std::string& bots) {
    game.Load(BarScene(bots));
    // The bar needs a frame to find its racers and place the markers before a test reads them.
    game.Frames(1);
  }
  engine::Vec3 Marker(const char* name) { return game.Find(name)->node().localPosition(); }
  float Fill() { return game.FindComponent<engine::Image>("Fill")->fillAmount(); }
  // Sets the world z and keeps x and y. Tests pass the name of a hip, not of the root object,
  // because the bar follows the hips.
  void PlaceAt(const char* name, float z) {
    engine::Node& n = game.Find(name)->node();
    n.SetPosition({n.position().x, n.position().y, z});
  }
  GameWorld game;
};

TEST_F(ProgressBarTest, AtTheStartThePlayerStandsAtTheLeftAndTheBarIsEmpty) {
  Open(Bot("BotA", 10) + Bot("BotB", 60));
  EXPECT_EQ(Marker("PlayerMarker"), engine::Vec3(-100, 20, 0)) << "x moves, y stays";
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(Marker("BotMarker1").x, -100.0f);
  EXPECT_EQ(Marker("BotMarker2").x, 0.0f) << "halfway";
}

TEST_F(ProgressBarTest, MarkersAreHeldOnTheBarPastTheFinishAndBehindTheStart) {
  Open(Bot("BotA", 10) + Bot("BotB", 10));
  // In the first row the player at z 60 has covered 50 of 100, so the fill is 0.5 and x is 0. Bot
  // A at 160 would land at 200 and bot B at -40 at -200, so they are held at 100 and -100. In the
  // second row, z 35 is a quarter of the way and gives -50.
  struct Case {
    float playerZ, botAZ, botBZ;
    float playerX, fill, botAX, botBX;
  } cases[] = {
      {60, 160, -40, 0, 0.5f, 100, -100},
      {210, 110, 35, 100, 1.0f, 100, -50},
      {-90, 85, 10, -100, 0.0f, 50, -100},
  };
  for (const Case& c : cases) {
    PlaceAt("PlayerHip", c.playerZ);
    PlaceAt("BotAHip", c.botAZ);
    PlaceAt("BotBHip", c.botBZ);
    game.Frames(1);
    EXPECT_FLOAT_EQ(Marker("PlayerMarker").x, c.playerX) << "player at z " << c.playerZ;
    EXPECT_FLOAT_EQ(Fill(), c.fill) << "player at z " << c.playerZ;
    EXPECT_FLOAT_EQ(Marker("BotMarker1").x, c.botAX) << "bot at z " << c.botAZ;
    EXPECT_FLOAT_EQ(Marker("BotMarker2").x, c.botBX) << "bot at z " << c.botBZ;
  }
}

TEST_F(ProgressBarTest, WithoutBotsBothBotMarkersAreHiddenAndStay) {
  Open("");
  // Moving the player to halfway shows that the bar keeps working without bots.
  PlaceAt("PlayerHip", 60);
  game.Frames(2);
  EXPECT_EQ(Marker("PlayerMarker").x, 0.0f);
  for (const char* marker : {"BotMarker1", "BotMarker2", "BotMarker3", "BotMarker4"}) {
    // Hidden means a scale of zero here, and the x still at 7 shows that an unused marker is never
    // moved.
    EXPECT_EQ(game.Find(marker)->node().localScale(), engine::Vec3(0.0f)) << marker;
    EXPECT_EQ(Marker(marker).x, 7.0f) << marker;
  }
}

TEST_F(ProgressBarTest, ALoneBotUsesTheFirstMarkerAndHidesTheSecond) {
  Open(Bot("BotA", 85));
  EXPECT_EQ(Marker("BotMarker1").x, 50.0f);
  EXPECT_EQ(game.Find("BotMarker1")->node().localScale(), engine::Vec3(1.0f));
  EXPECT_EQ(game.Find("BotMarker2")->node().localScale(), engine::Vec3(0.0f));
  EXPECT_EQ(Marker("BotMarker2").x, 7.0f);
}

TEST_F(ProgressBarTest, EveryBotHasAMarkerAndTheMarkersLeftOverAreHidden) {
  // Bots take markers in scene order: the first two come from the bar's two single fields, the
  // third from its list of further indicators. The fourth marker is left without a bot.
  Open(Bot("BotA", 10) + Bot("BotB", 60) + Bot("BotC", 85));
  EXPECT_EQ(Marker("BotMarker1").x, -100.0f);
  EXPECT_EQ(Marker("BotMarker2").x, 0.0f);
  EXPECT_EQ(Marker("BotMarker3").x, 50.0f) << "the third bot";
  PlaceAt("BotCHip", 110);
  game.Frames(1);
  EXPECT_EQ(Marker("BotMarker3").x, 100.0f) << "it follows its bot";
  EXPECT_EQ(game.Find("BotMarker4")->node().localScale(), engine::Vec3(0.0f)) << "no fourth bot";
  EXPECT_EQ(Marker("BotMarker4").x, 7.0f);
}

class StarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Game time stands still from before the scene loads, so stars that waited on scaled time
    // would never appear after the first.
    engine::Time::SetTimeScale(0.0f);  // stars come on the win screen
    game.Load(R"({"objects": [{"name": "Stars", "components": [{"type": "ShowStars",
      "stars": ["#s1/Animator", "#s2/Animator", "#s3/Animator"]}], "children": [
      {"id": "s1", "name": "Star1", "components": [{"type": "Animator", "clips": [{"name": "Pop", "trigger": "Show", "length": 0.1}]}]},
      {"id": "s2", "name": "Star2", "components": [{"type": "Animator", "clips": [{"name": "Pop", "trigger": "Show", "length": 0.1}]}]},
      {"id": "s3", "name": "Star3", "components": [{"type": "Animator", "clips": [{"name": "Pop", "trigger": "Show", "length": 0.1}]}]}]}]})");
    game.Frames(1);
  }
  // A star counts once its animator has a current clip. The clips last 0.1 s, yet a star must
  // still count long after that, so this relies on a finished clip staying current.
  int Shown() {
    int n = 0;
    for (const char* star : {"Star1", "Star2", "Star3"})
      if (game.FindComponent<engine::Animator>(star)->currentClip()) ++n;
    return n;
  }
  ShowStars& stars() { return *game.FindComponent<ShowStars>("Stars"); }
  GameWorld game;
};

TEST_F(StarsTest, ZeroStarsShowsNothing) {
  stars().SetStars(0);
  // A full second is longer than three star intervals, so a star that came late would be caught as
  // well.
  game.RunFor(1.0);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(StarsTest, ThreeStarsComeOneEveryThreeTenthsOfASecondOfRealTime) {
  stars().SetStars(3);
  EXPECT_EQ(Shown(), 1) << "the first star shows at once";
  // The steps add up to 0.28, 0.32, 0.58 and 0.62 s, just before and just after the second star at
  // 0.3 and the third at 0.6. The margin of 0.02 s is slightly more than one frame at 60 per
  // second, so shorter margins could fail through frame rounding.
  const double steps[] = {0.28, 0.04, 0.26, 0.04};
  const int expected[] = {1, 2, 2, 3};
  for (int i = 0; i < 4; ++i) {
    game.RunFor(steps[i]);
    EXPECT_EQ(Shown(), expected[i]) << "after step " << i;
  }
}

TEST_F(StarsTest, AskingForMoreStarsThanIconsShowsEveryIcon) {
  stars().SetStars(5);
  // Five stars would need four intervals, 1.2 s, so two seconds also cover the moments when the
  // fourth and fifth would be due without an icon.
  game.RunFor(2.0);
  EXPECT_EQ(Shown(), 3);
}

}  // namespace
}  // namespace game::test
