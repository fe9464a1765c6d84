/*
 * Checks the easing functions by value and by name, then drives tweens through a running engine
 * whose world steps 0.01 s a frame. A test starts a tween with a static call on Tweens, shapes it
 * through the chained setters, steps frames, and reads the node or captured variable that the
 * tween writes to. The frame in which a tween is made does not count towards its time, so tests
 * that look at a value midway either step one frame first or allow a tolerance. The later tests
 * cover how tweens end: by finishing, by Kill, with their object, or with the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/ease.h"
#include "engine/services/tweens.h"
#include "tests/engine/services/services_fixture.h"

namespace engine::test {
namespace {

TEST(Ease, ValuesAtAFewPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The expected values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
  // and OutBounce at 0.2 is 7.5625 * 0.04 = 0.3025, still on its first arc. At 0.5 OutBounce is on
  // a later arc, so both pieces of the function are tried.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutExpo, 0.5f, 0.96875f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease) << " at " << c.t;
  // Walks the enum by number, so InOutElastic has to stay the last ease and the values must have
  // no gaps; an ease added after it would not be checked here. OutBack and OutElastic overshoot on
  // the way but must still land on exactly 1.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
    EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
    EXPECT_FLOAT_EQ(Evaluate(ease, 2.0f), 1.0f) << EaseName(ease) << " past the end";
  }
}

// Letter case, underscores and a leading "Ease" make no difference to the look-up. An unknown or
// empty name gives an empty optional, so the caller has to choose its own fallback. The loop at
// the end makes sure that each name EaseName gives leads back to the same ease.
TEST(Ease, NamesFromDataInTheirUsualSpellings) {
  EXPECT_EQ(EaseByName("OutQuad"), Ease::OutQuad);
  EXPECT_EQ(EaseByName("outQuad"), Ease::OutQuad);
  EXPECT_EQ(EaseByName("EaseInSine"), Ease::InSine);
  EXPECT_EQ(EaseByName("in_out_cubic"), Ease::InOutCubic);
  EXPECT_EQ(EaseByName("OutElastic"), Ease::OutElastic);
  EXPECT_FALSE(EaseByName("Wobbly").has_value());
  EXPECT_FALSE(EaseByName("").has_value());
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e)
    EXPECT_EQ(EaseByName(EaseName(static_cast<Ease>(e))), static_cast<Ease>(e));
}

class TweenTest : public ServicesTest {
 protected:
  Node& MakeNode(const std::string& name) { return GameObject::Create(name)->node(); }
};

TEST_F(TweenTest, ScaleReachesItsTargetOnTimeWithTheDefaultOutQuad) {
  Node& n = MakeNode("Pop");
  bool done = false;
  Tweens::Scale(n, 0.0f, 1.0f).OnComplete([&] { done = true; });
  world.Frames(1);  // the frame it was made in does not count
  EXPECT_FLOAT_EQ(n.localScale().x, 1.0f);
  world.Frames(50);  // 0.5 s
  // Halfway through, OutQuad is at 0.75, so a scale going from 1 to 0 stands at 0.25. A linear
  // tween would stand at 0.5, which is how this line proves the default ease.
  EXPECT_NEAR(n.localScale().x, 1.0f - Evaluate(Ease::OutQuad, 0.5f), 1e-4);
  EXPECT_FALSE(done);
  world.Frames(50);
  EXPECT_FLOAT_EQ(n.localScale().y, 0.0f);
  EXPECT_TRUE(done);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AtTimeScaleZeroGameTimeTweensStandStillAndRealTimeOnesFinish) {
  Node& game = MakeNode("Game");
  Node& real = MakeNode("Real");
  bool gameDone = false, realDone = false;
  Tweens::LocalMove(game, Vec3(10, 0, 0), 0.5f).OnComplete([&] { gameDone = true; });
  Tweens::LocalMove(real, Vec3(10, 0, 0), 0.5f).SetRealTime(true).OnComplete([&] {
    realDone = true;
  });
  // Set before the first frame, so the game-time tween makes no progress at all and its position
  // can be compared with 0 exactly.
  world.engine().SetTimeScale(0.0f);
  world.RunFor(1.0);
  EXPECT_EQ(game.localPosition().x, 0.0f);
  EXPECT_FALSE(gameDone);
  EXPECT_FLOAT_EQ(real.localPosition().x, 10.0f);
  EXPECT_TRUE(realDone);
  world.engine().SetTimeScale(1.0f);
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(game.localPosition().x, 10.0f);
  EXPECT_TRUE(gameDone);
}

TEST_F(TweenTest, AKilledTweenNeverCallsItsCompletion) {
  Node& n = MakeNode("Killed");
  int completions = 0;
  TweenHandle h = Tweens::Scale(n, 2.0f, 0.3f).OnComplete([&] { ++completions; });
  world.Frames(10);
  EXPECT_TRUE(h.IsActive());
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  // Read after the kill: a plain Kill leaves the node wherever the last frame put it, neither
  // going back nor jumping to the target.
  const float frozen = n.localScale().x;
  world.RunFor(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(n.localScale().x, frozen);
  h.Kill(true);  // too late: it is gone
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
  Node& n = MakeNode("Finished");
  int completions = 0;
  TweenHandle h = Tweens::Scale(n, 3.0f, 5.0f).OnComplete([&] { ++completions; });
  world.Frames(2);
  h.Kill(true);
  EXPECT_FLOAT_EQ(n.localScale().z, 3.0f);
  // Runs past the 5 s the tween would have taken, so a second completion at its natural end would
  // show up in the count.
  world.RunFor(6.0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenOnADestroyedNodeEndsQuietly) {
  GameObject* piece = GameObject::Create("Piece");
  int completions = 0;
  TweenHandle h = Tweens::Scale(piece->node(), 0.0f, 1.0f).OnComplete([&] { ++completions; });
  int colourSets = 0;
  TweenHandle colour = Tweens::Color(
      *piece, [] { return Color(1.0f); }, [&](Color) { ++colourSets; }, Color(0.0f), 1.0f);
  world.Frames(10);
  // Taken just before Destroy, so even a single setter call made after the object is on its way
  // out fails the comparison below.
  const int setsBefore = colourSets;
  Destroy(piece);
  EXPECT_FALSE(h.IsActive());  // already on the way out
  world.RunFor(2.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(colourSets, setsBefore);
  EXPECT_FALSE(colour.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AColourTweenBlendsFromTheColourItFindsToItsTarget) {
  GameObject* label = GameObject::Create("Label");
  Color colour(1.0f);
  Tweens::Color(
      *label, [&] { return colour; }, [&](Color c) { colour = c; }, Color(1.0f, 0.0f, 0.0f, 0.0f),
      1.0f)
      .SetEase(Ease::Linear);
  // Uses up the frame that does not count, so the next 0.5 s is half of the tween: green and alpha
  // go from 1 to 0 and stand at 0.5, while red is 1 at both ends.
  world.Frames(1);
  world.RunFor(0.5);
  EXPECT_NEAR(colour.g, 0.5f, 1e-3f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  world.RunFor(0.6);
  EXPECT_EQ(colour, Color(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, CompletionsChainRealTimePulsesWhileTheGameIsFrozen) {
  // The upgrade button's pulse: three 0.1 s stages, each started by the last one's completion.
  Node& button = MakeNode("Button");
  std::vector<float> stageEnds;
  world.engine().SetTimeScale(0.0f);
  // Each stage starts a new tween on the same node from inside the completion of the one before,
  // so a tween has to be accepted while completions are being called. The nested callbacks hold
  // references to button and stageEnds, which outlive the run. Three stages need about 0.3 s of
  // the 0.5 s given.
  Tweens::Scale(button, 1.1f, 0.1f).SetRealTime(true).SetEase(Ease::InSine).OnComplete([&] {
    stageEnds.push_back(button.localScale().x);
    Tweens::Scale(button, 0.85f, 0.1f).SetRealTime(true).OnComplete([&] {
      stageEnds.push_back(button.localScale().x);
      Tweens::Scale(button, 1.0f, 0.1f).SetRealTime(true).OnComplete([&] {
        stageEnds.push_back(button.localScale().x);
      });
    });
  });
  world.RunFor(0.5);
  ASSERT_EQ(stageEnds.size(), 3u);
  EXPECT_FLOAT_EQ(stageEnds[0], 1.1f);
  EXPECT_FLOAT_EQ(stageEnds[1], 0.85f);
  EXPECT_FLOAT_EQ(stageEnds[2], 1.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
  Node& n = MakeNode("Late");
  Tweens::LocalMove(n, Vec3(0, 4, 0), 0.2f).SetDelay(0.5f).SetEase(Ease::Linear);
  world.RunFor(0.3);
  n.SetLocalPosition(Vec3(0, 2, 0));  // moved by someone else before the tween begins
  world.RunFor(0.3);                  // 0.1 s into the tween
  // From the 2 it finds to 4, half of the 0.2 s tween gives 3. Had the start been read when the
  // tween was made, it would go from 0 to 4 and stand at 2. One frame moves the node by 0.1, so
  // the tolerance allows for one frame either way.
  EXPECT_NEAR(n.localPosition().y, 3.0f, 0.11f);
  world.RunFor(0.2);
  EXPECT_FLOAT_EQ(n.localPosition().y, 4.0f);
}

TEST_F(TweenTest, MoveWorksInWorldSpaceUnderAMovedParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->node().SetPosition(Vec3(100, 0, 0));
  GameObject* child = GameObject::Create("Child", &parent->node());
  Tweens::Move(child->node(), Vec3(0, 0, 5), 0.1f);
  world.RunFor(0.2);
  EXPECT_NEAR(glm::distance(child->node().position(), Vec3(0, 0, 5)), 0.0f, 1e-4f);
  // The world target has x = 0 and the parent stands at x = 100, so the local x has to become 0 -
  // 100 = -100.
  EXPECT_NEAR(child->node().localPosition().x, -100.0f, 1e-3f);
}

TEST_F(TweenTest, ACurveFromDataShapesTheProgress) {
  // Lies outside the 0 to 10 range, so a setter that was never called cannot pass for a result.
  float value = -1.0f;
  // Goes up to 1 at the middle and back to 0: the value ends where it started.
  const AnimationCurve there_and_back(
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  Tweens::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetCurve(there_and_back);
  world.RunFor(0.5 + 0.005);
  EXPECT_NEAR(value, 10.0f, 0.05f);
  world.RunFor(0.6);
  // The curve's last value decides where the tween ends: progress 0 gives 0, not the 10 named as
  // the target.
  EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST_F(TweenTest, UnlinkedTweensEndWithTheSceneAndLinkedOnesWithTheirObject) {
  float value = 0.0f;
  // Both tweens last 10 s, far longer than the test runs, so neither can become inactive just by
  // finishing.
  TweenHandle loose = Tweens::Value(0.0f, 1.0f, 10.0f, [&](float v) { value = v; });
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  TweenHandle kept = Tweens::Scale(keeper->node(), 2.0f, 10.0f);
  const std::string empty = world.tempDir() + "/empty.json";
  std::ofstream(empty) << R"({"objects": []})";
  world.engine().LoadScenePath(empty);
  world.Frames(1);
  ASSERT_FALSE(world.engine().quitRequested());
  EXPECT_FALSE(loose.IsActive());
  EXPECT_TRUE(kept.IsActive());
}

}  // namespace
}  // namespace engine::test
