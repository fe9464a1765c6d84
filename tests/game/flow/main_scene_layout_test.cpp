// The main scene's interface on a portrait phone (540x960): on every screen a player meets,
// each button is big enough for a thumb (130 by 130 reference pixels), no two buttons overlap,
// no two texts overlap, and nothing is cut off by the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

constexpr float kWindowWidth = 540.0f, kWindowHeight = 960.0f;
constexpr float kPixelsPerUnit = kWindowWidth / 1080.0f;

struct Box {
  std::string name;
  float left, top, right, bottom;  // window pixels
  bool Overlaps(const Box& o, float slack = 0.5f) const {
    return left < o.right - slack && o.left < right - slack && top < o.bottom - slack &&
           o.top < bottom - slack;
  }
};

bool BoxOf(engine::GameObject* o, Box& box) {
  auto* rect = o->GetComponent<engine::RectTransform>();
  engine::Vec2 c[4];
  if (!rect || !rect->GetScreenCorners(c)) return false;
  box = {o->name(), c[0].x, c[0].y, c[0].x, c[0].y};
  for (const engine::Vec2& p : c) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box.right - box.left > 0.5f && box.bottom - box.top > 0.5f;  // shrunk to nothing: hidden
}

// What the player sees on the screen now: the buttons, the texts, and every drawn element.
struct Screen {
  std::vector<Box> buttons, texts, drawn;
};

// The interface's objects in drawing order (the tree, depth first).
void InDrawingOrder(engine::GameObject* o, std::vector<engine::GameObject*>& out) {
  if (!o->activeInHierarchy()) return;
  out.push_back(o);
  for (engine::Node* child : o->node().children()) InDrawingOrder(child->gameObject(), out);
}

Screen Look() {
  std::vector<engine::GameObject*> order;
  InDrawingOrder(engine::GameObject::Find("Canvas"), order);
  // A nearly opaque panel over the whole screen hides what was drawn before it.
  size_t first = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* graphic = order[i]->GetComponent<engine::Graphic>();
    Box box;
    if (graphic && graphic->isActiveAndEnabled() && graphic->color().a >= 0.85f &&
        BoxOf(order[i], box) && box.left <= 0.5f && box.top <= 0.5f &&
        box.right >= kWindowWidth - 0.5f && box.bottom >= kWindowHeight - 0.5f)
      first = i;
  }
  Screen s;
  for (size_t i = first; i < order.size(); ++i) {
    engine::GameObject* o = order[i];
    auto* graphic = o->GetComponent<engine::Graphic>();
    Box box;
    if (!BoxOf(o, box)) continue;
    if (auto* b = o->GetComponent<engine::Button>(); b && b->isActiveAndEnabled())
      s.buttons.push_back(box);
    if (!graphic || !graphic->isActiveAndEnabled() || graphic->color().a <= 0.01f) continue;
    if (auto* label = o->GetComponent<engine::TextLabel>(); label && !label->text().empty())
      s.texts.push_back(box);
    s.drawn.push_back(box);
  }
  return s;
}

void ExpectTidy(const std::string& where) {
  SCOPED_TRACE(where);
  const Screen s = Look();
  EXPECT_FALSE(s.buttons.empty() && s.drawn.empty()) << "something is on the screen";
  for (const Box& b : s.buttons) {
    EXPECT_GE((b.right - b.left) / kPixelsPerUnit, 129.5f) << b.name << " is too narrow";
    EXPECT_GE((b.bottom - b.top) / kPixelsPerUnit, 129.5f) << b.name << " is too low";
  }
  for (size_t i = 0; i < s.buttons.size(); ++i)
    for (size_t j = i + 1; j < s.buttons.size(); ++j)
      EXPECT_FALSE(s.buttons[i].Overlaps(s.buttons[j]))
          << s.buttons[i].name << " overlaps " << s.buttons[j].name;
  for (size_t i = 0; i < s.texts.size(); ++i)
    for (size_t j = i + 1; j < s.texts.size(); ++j)
      EXPECT_FALSE(s.texts[i].Overlaps(s.texts[j]))
          << s.texts[i].name << " overlaps " << s.texts[j].name << " (" << s.texts[i].left << "-"
          << s.texts[i].right << " " << s.texts[i].top << "-" << s.texts[i].bottom << " and "
          << s.texts[j].left << "-" << s.texts[j].right << " " << s.texts[j].top << "-"
          << s.texts[j].bottom << ")";
  for (const Box& d : s.drawn) {
    EXPECT_GE(d.left, -0.5f) << d.name << " is cut off on the left";
    EXPECT_GE(d.top, -0.5f) << d.name << " is cut off at the top";
    EXPECT_LE(d.right, kWindowWidth + 0.5f) << d.name << " is cut off on the right";
    EXPECT_LE(d.bottom, kWindowHeight + 0.5f) << d.name << " is cut off at the bottom";
  }
}

class MainSceneLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
  }
  void Press(const std::string& name) {
    auto* rect = game.FindComponent<engine::RectTransform>(name);
    ASSERT_NE(rect, nullptr) << name;
    game.Tap(rect->screenPosition());
    game.Frames(1);
  }
  GameWorld game;
};

TEST_F(MainSceneLayout, TheMenusAroundTheRace) {
  ExpectTidy("the start screen");
  Press("Gear");
  game.RunFor(0.5);
  ExpectTidy("the settings opened");
  Press("Gear");
  engine::SettingsStore::Current().SetInt("ReachedLevel", 7);  // every level button open
  Press("Level Select Button");
  ExpectTidy("the level-select screen");
  Press("Close Levels");
  Press("Shop Button");
  ExpectTidy("the shop");
  Press("Close Shop");
  game.Find("Offline Earnings")->SetActive(true);
  ExpectTidy("the offline earnings");
}

TEST_F(MainSceneLayout, TheRaceAndItsEnds) {
  game.Tap(kOffInterface);
  game.Frames(2);
  ExpectTidy("the race");
  GameManager::instance->Win();
  game.RunFor(1.5);
  ExpectTidy("the win");
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  game.Frames(2);
  game.Tap(kOffInterface);
  game.Frames(1);
  GameManager::instance->GameOver();
  game.Frames(2);
  ExpectTidy("the game over");
}

}  // namespace
}  // namespace game::test
