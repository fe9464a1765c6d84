// Score pop-ups: their real-time path and fade, their removal on game time, their values, and
// the pop-ups spawned under a held pointer.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/economy/score_pop_up_value_setter.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

// Builds the scene text for a canvas with one label object, which the pop-up tests load into a
// GameWorld, step by frames of a fixed length and then look up by name. The text in `more` is
// pasted right after the ScorePopUp entry and inside the components array, so it must be empty or
// begin with a comma. The click tests further down use a scene of their own and a template in
// place of a ready-made pop-up.
std::string PopUpScene(float time, float offsetX, float offsetY, const std::string& more = "") {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "PopUp", "position": [10, 20, 0], "components": [
      {"type": "TextLabel", "text": "+1", "color": [1, 0.5, 0, 1]},
      {"type": "ScorePopUp", "time": )" +
         std::to_string(time) + R"(, "endOffsetX": )" + std::to_string(offsetX) +
         R"(, "endOffsetY": )" + std::to_string(offsetY) + "}" + more + R"(]}]}]})";
}

// Looks the object up afresh on each call, so the tests can see its removal as null. Alpha() uses
// the result directly and is for moments when the pop-up still exists.
engine::GameObject* PopUp() { return engine::GameObject::Find("PopUp"); }
float Alpha() { return PopUp()->GetComponent<engine::TextLabel>()->color().a; }

TEST(ScorePopUp, TravelsAndFadesOnRealTimeButIsRemovedOnGameTime) {
  GameWorld game(0.05);
  // The offsets 30 and 40 make a path of length 50 (a 3-4-5 triangle), so the distances expected
  // below are round: 12.5 is a quarter and 25 is half.
  game.Load(PopUpScene(1.0f, 30.0f, 40.0f));
  game.Frames(1);  // its start (the first frame of a run takes no time)
  // Frozen after the start, so any motion from here on can come from real time alone.
  engine::Time::SetTimeScale(0.0f);
  const engine::Vec3 start = PopUp()->node().position();
  game.Frames(5);  // 0.25 s: a quarter of the way
  EXPECT_NEAR(glm::length(PopUp()->node().position() - start), 12.5f, 1e-3f);
  game.Frames(5);
  EXPECT_NEAR(glm::length(PopUp()->node().position() - start), 25.0f, 1e-3f);
  EXPECT_LT(Alpha(), 1.0f) << "past a quarter of the path it fades";
  // The fade lowers alpha alone; the red of the scene's colour stays at 1.
  EXPECT_EQ(PopUp()->GetComponent<engine::TextLabel>()->color().r, 1.0f);
  // Now 30 frames, or 1.5 s, have run on a path of 1 s: the pop-up must stop at its end and not
  // overshoot.
  game.Frames(20);
  const engine::Vec3 end = PopUp()->node().position();
  EXPECT_NEAR(end.x - start.x, 30.0f, 1e-3f);
  EXPECT_NEAR(end.y - start.y, 40.0f, 1e-3f);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-3f);
  ASSERT_NE(PopUp(), nullptr) << "frozen game time keeps it";
  engine::Time::SetTimeScale(1.0f);
  // Hardly any game time had passed before the freeze, so it takes a little more than the full
  // second to reach the removal.
  game.RunFor(1.1);
  EXPECT_EQ(PopUp(), nullptr);
}

TEST(ScorePopUp, TheFadeStartsAtExactlyAQuarterOfThePath) {
  const struct {
    double frameSeconds;  // the first frame covers this share of the path
    // With a path of 100 in 1 s, a frame of 0.2 s covers 20 and leaves the label opaque, while
    // 0.25 s covers exactly 25 and already fades: the boundary belongs to the fade.
    bool fades;
  } cases[] = {{0.2, false}, {0.25, true}};
  for (const auto& c : cases) {
    GameWorld game(c.frameSeconds);
    game.Load(PopUpScene(1.0f, 0.0f, 100.0f));
    game.Frames(2);  // its start, then one frame of motion
    EXPECT_EQ(Alpha() < 1.0f, c.fades) << c.frameSeconds;
  }
}

TEST(ScorePopUp, APathOfLengthZeroStaysAndNeverFades) {
  GameWorld game;
  // Both offsets are zero, so a share of the path cannot be had by dividing by its length;
  // position and alpha are compared exactly because neither may change at all.
  game.Load(PopUpScene(0.5f, 0.0f, 0.0f));
  const engine::Vec3 start = PopUp()->node().position();
  game.Frames(20);
  EXPECT_EQ(PopUp()->node().position(), start);
  EXPECT_EQ(Alpha(), 1.0f);
  // Together with the 20 frames before, this exceeds the lifetime of 0.5 s: a pop-up that does not
  // move is still removed.
  game.RunFor(0.5);
  EXPECT_EQ(PopUp(), nullptr);
}

TEST(ScorePopUp, TheRandomPlaceComesBeforeThePathIsRecorded) {
  GameWorld game(0.1);
  // Equal minimum and maximum make the random place certain: x is 7 and y is -3. The pasted text
  // starts with the comma that PopUpScene needs.
  game.Load(PopUpScene(1.0f, 0.0f, 10.0f, R"(,
      {"type": "ScorePopUpPositionRandomizer", "minX": 7, "maxX": 7, "minY": -3, "maxY": -3})"));
  game.Frames(2);  // placed and its path recorded, then one step of 0.1 s along it
  // The randomizer's numbers are in the parent's space and position() is in world space, so the
  // expected start goes through the canvas first. One step of 0.1 s on a path of 10 then adds 1 to
  // y; a path recorded before the placing would start elsewhere.
  const engine::Vec3 start = PopUp()->node().parent()->TransformPoint({7.0f, -3.0f, 0.0f});
  const engine::Vec3 p = PopUp()->node().position();
  EXPECT_NEAR(p.x, start.x, 1e-3f);
  EXPECT_NEAR(p.y, start.y + 1.0f, 1e-3f);
}

TEST(ScorePopUpValueSetter, WritesTheValue) {
  GameWorld game;
  game.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "label", "name": "Label", "components": [{"type": "TextLabel"},
      {"type": "ScorePopUpValueSetter", "scorePopUpDisplay": "#label/TextLabel"}]}]}]})");
  auto* setter = game.FindComponent<ScorePopUpValueSetter>("Label");
  auto* label = game.FindComponent<engine::TextLabel>("Label");
  // A plus sign goes before positive values alone: zero stands bare and a negative number brings
  // its own minus.
  const struct {
    int value;
    const char* text;
  } cases[] = {{7, "+7"}, {1, "+1"}, {0, "0"}, {-5, "-5"}};
  for (const auto& c : cases) {
    setter->Set(c.value);
    EXPECT_EQ(label->text(), c.text) << c.value;
  }
  // The text overload writes its argument unchanged, with no sign added.
  setter->Set(std::string("x2!"));
  EXPECT_EQ(label->text(), "x2!");
}

std::string ClickScene(float cooldown) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Clicks", "components": [{"type": "ClickToScore", "scorePopUp": "tpl:test/click-pop-up",
      "cooldown": )" +
         std::to_string(cooldown) + R"(}]}]}]})";
}

int CountPopUps(GameWorld& game) {
  int n = 0;
  // The object list can hold null entries, hence the check before the name is read; each match
  // adds 1.
  for (engine::GameObject* o : game.engine().objects()) n += o && o->name() == "ClickPopUp";
  return n;
}

TEST(ClickToScore, SpawnsAtThePointerOncePerCooldownWhileHeld) {
  // Frames of 0.1 s against a cooldown of 0.25 s: the cooldown ends between two frames, so the
  // next spawn falls on the third frame after the first.
  GameWorld game(0.1);
  game.PutTemplate(
      "test/click-pop-up",
      R"({"object": {"name": "ClickPopUp", "components": [{"type": "RectTransform"}]}})");
  game.Load(ClickScene(0.25f));
  game.Frames(5);
  EXPECT_EQ(CountPopUps(game), 0) << "nothing without a press";
  game.PressAndHold({100.0f, 200.0f});
  game.Frames(1);
  EXPECT_EQ(CountPopUps(game), 1) << "the cooldown has passed already: one at once";
  engine::GameObject* first = engine::GameObject::Find("ClickPopUp");
  EXPECT_EQ(first->node().parent(), &engine::GameObject::Find("Clicks")->node());
  const engine::Vec2 at = first->GetComponent<engine::RectTransform>()->screenPosition();
  EXPECT_NEAR(at.x, 100.0f, 1e-3f);
  EXPECT_NEAR(at.y, 200.0f, 1e-3f);
  // 0.2 s since the first spawn, still short of 0.25 s.
  game.Frames(2);
  EXPECT_EQ(CountPopUps(game), 1);
  game.Frames(1);  // 0.3 s since the first
  EXPECT_EQ(CountPopUps(game), 2);
  game.Release({100.0f, 200.0f});
  // A full second, four times the cooldown, passes without a spawn once the pointer is up.
  game.Frames(10);
  EXPECT_EQ(CountPopUps(game), 2);
}

TEST(ClickToScore, WithoutCooldownSpawnsEveryFrameHeld) {
  GameWorld game;
  game.PutTemplate(
      "test/click-pop-up",
      R"({"object": {"name": "ClickPopUp", "components": [{"type": "RectTransform"}]}})");
  game.Load(ClickScene(0.0f));
  game.PressAndHold({10.0f, 10.0f});
  // A cooldown of zero is over by the next frame, so four held frames give four pop-ups.
  game.Frames(4);
  EXPECT_EQ(CountPopUps(game), 4);
}

}  // namespace
}  // namespace game::test
