// Scroll areas dragged by the pointer, and masks that clip drawing and hits to a viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ui_draw.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// A 400x400 viewport at the window's centre (200x200 px: 170..370, 380..580) holding a list
// whose first button sits at its centre and whose second is 500 units (250 px) further up,
// outside the viewport.
const char* kList = R"({"id": "viewport", "name": "Viewport",
    "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
                   {"type": "RectMask2D"}, {"type": "ScrollRect", "content": "#list/RectTransform", "inertia": false}],
    "children": [{"id": "list", "name": "List", "components": [{"type": "RectTransform", "sizeDelta": [400, 1000]}],
      "children": [
        {"name": "First", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                                         {"type": "Image"}, {"type": "Button"}]},
        {"name": "Second", "position": [0, 500, 0], "components": [
            {"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]})";

class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    LoadCanvas(kList);
    for (const char* name : {"First", "Second"})
      GameObject::Find(name)->GetComponent<Button>()->onClick().AddListener(
          [this, name] { clicked += name; });
    list = GameObject::Find("List")->GetComponent<RectTransform>();
  }
  void Drag(Vec2 from, Vec2 to) {
    Press(from);
    world.Frames(1);
    for (int i = 1; i <= 4; ++i) {
      Move(from + (to - from) * (i / 4.0f));
      world.Frames(1);
    }
    Release(to);
    world.Frames(1);
  }
  std::string clicked;
  RectTransform* list = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentAndNeverClicks) {
  Drag({270, 480}, {270, 440});  // 40 px up the window
  EXPECT_EQ(clicked, "");
  // The drag starts at the first pointer position past the threshold (20 px, the second step),
  // then follows the pointer the rest of the way.
  const float followed = 40.0f - 20.0f;
  EXPECT_NEAR(list->anchoredPosition().y, followed * 2.0f, 1e-3f);
  EXPECT_NEAR(list->anchoredPosition().x, 0.0f, 1e-6f) << "horizontal scrolling is off";
  EXPECT_FALSE(GameObject::Find("Viewport")->GetComponent<ScrollRect>()->isDragging());
}

TEST_F(ScrollTest, ContentGlidesOnAfterAQuickDragUntilPressed) {
  ScrollRect* scroll = GameObject::Find("Viewport")->GetComponent<ScrollRect>();
  scroll->SetInertia(true);
  Drag({270, 480}, {270, 400});
  const float released = list->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 100.0f);
  world.Frames(10);
  const float glided = list->anchoredPosition().y;
  EXPECT_GT(glided, released + 10.0f);
  world.Frames(10);
  EXPECT_LT(list->anchoredPosition().y - glided, glided - released) << "it slows down";
  Press({100, 900});  // outside the viewport: does not stop it
  world.Frames(1);
  EXPECT_GT(glm::length(scroll->velocity()), 0.0f);
  Release({100, 900});
  Press({270, 480});  // on the list: holds it
  world.Frames(1);
  const float held = list->anchoredPosition().y;
  world.Frames(5);
  EXPECT_EQ(list->anchoredPosition().y, held);
  EXPECT_EQ(scroll->velocity(), Vec2(0.0f));
  Release({270, 480});
  world.Frames(1);
}

TEST_F(ScrollTest, SmallMoveStillClicks) {
  Drag({270, 480}, {274, 483});
  EXPECT_EQ(clicked, "First");
  EXPECT_EQ(list->anchoredPosition(), Vec2(0.0f));
}

TEST_F(ScrollTest, MaskHidesAndShieldsWhatLiesOutsideTheViewport) {
  const Vec2 onSecond{270, 230};
  EXPECT_EQ(EventSystem::Raycast(onSecond), nullptr);
  Click(onSecond);
  EXPECT_EQ(clicked, "");
  UiDrawList::Clear();
  UiSystem::DrawInterface();
  for (const UiBatch& b : UiDrawList::batches())
    for (const UiVertex& v : b.vertices) {
      EXPECT_GE(v.position.y, 380.0f - 1e-3f);
      EXPECT_LE(v.position.y, 580.0f + 1e-3f);
    }
  // Scrolled into view, the second button is seen and clicked.
  list->SetAnchoredPosition({0, -500});
  Click({270, 480});
  EXPECT_EQ(clicked, "Second");
}

TEST_F(ScrollTest, ClippedEdgesKeepTheirTextureCoordinates) {
  // The first button (50 px high) centred on the viewport's lower edge: its lower half is cut.
  list->SetAnchoredPosition({0, -200});
  UiDrawList::Clear();
  UiSystem::DrawInterface();
  int cutCorners = 0;
  for (const UiBatch& b : UiDrawList::batches())
    for (const UiVertex& v : b.vertices) {
      EXPECT_LE(v.position.y, 580.0f + 1e-3f);
      if (std::fabs(v.position.y - 580.0f) < 1e-3f && std::fabs(v.uv.y - 0.5f) < 1e-4f)
        ++cutCorners;
    }
  EXPECT_GT(cutCorners, 0) << "the cut passes through the middle of the button's texture";
}

}  // namespace
}  // namespace engine::test
