// Rectangles laid out from anchors, pivots, sizes, positions, scale and turn, at two window
// sizes; the node's position as the anchored position; moving an element to a window point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Checks where RectTransform and Canvas put elements in the window, and what their setters change.
// The table-driven tests load one element, resize the window twice and compare the box around its
// screen corners, which BoxOf gathers, with figures worked out by hand. The other tests cover
// canvas scaling, the link between node position and anchored position, sizes, elements without a
// canvas, and load errors. Lengths in the scene data are canvas units with y up, while screen
// corners and screen positions are window pixels with y down from the top.
struct WindowBox {
  float minX, minY, maxX, maxY;
};

WindowBox BoxOf(const RectTransform& rt) {
  Vec2 c[4];
  EXPECT_TRUE(rt.GetScreenCorners(c));
  // Starting from the first corner needs no sentinel values. Taking the extremes of all four keeps
  // the box right when the element is turned and corner 0 is no longer its lower left.
  WindowBox b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

// The canvas is 1080x1920 units at both sizes' scale: 0.5 at 540x960; at 1080x1080 halfway
// (in log space) between matching the width (1) and the height (0.5625): 0.75, so 1440x1440.
struct LayoutCase {
  const char* name;
  const char* element;  // the object's keys besides its name
  // Expected edges in window pixels, so minY is the upper edge.
  WindowBox at540x960;
  WindowBox at1080x1080;
};

// Worked for the bottom bar at 540x960: the width is 1080 - 100 = 980 units, or 490 px, centred at
// 270, giving 25 to 515. Its pivot sits 20 units, or 10 px, above the bottom, so it ends at 950,
// and 150 units of height start it at 875. For the stretched child, the parent covers 270 to 470
// across, and a sizeDelta of -20 takes 10 units, or 5 px, off each side: 275 to 465.
const LayoutCase kCases[] = {
    {"centred",
     R"("components": [{"type": "RectTransform", "sizeDelta": [200, 100]}])",
     {220, 455, 320, 505},
     {465, 502.5f, 615, 577.5f}},
    {"top left corner",
     R"("components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
         "pivot": [0, 1], "sizeDelta": [300, 200], "anchoredPosition": [40, -60]}])",
     {20, 30, 170, 130},
     {30, 45, 255, 195}},
    {"bottom bar stretched across",
     R"("position": [0, 20, 0], "components": [{"type": "RectTransform", "anchorMin": [0, 0],
         "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-100, 150]}])",
     {25, 875, 515, 950},
     {37.5f, 952.5f, 1042.5f, 1065}},
    {"right edge, scaled twice about its pivot",
     R"("position": [-10, 0, 0], "scale": [2, 2, 1], "components": [{"type": "RectTransform",
         "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5]}])",
     {435, 430, 535, 530},
     {922.5f, 465, 1072.5f, 615}},
    {"turned a quarter about its pivot",
     R"("position": [100, 0, 0], "rotation": [0, 0, 90], "components": [{"type": "RectTransform",
         "sizeDelta": [200, 100]}])",
     {295, 430, 345, 530},
     {577.5f, 465, 652.5f, 615}},
    {"stretched inside a parent pivoted at its corner",
     R"("components": [{"type": "RectTransform", "pivot": [0, 0], "sizeDelta": [400, 400]}],
       "children": [{"name": "Inner", "components": [{"type": "RectTransform",
         "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}]}])",
     {275, 285, 465, 475},
     {547.5f, 247.5f, 832.5f, 532.5f}},
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LayoutCase.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};
using RectTest = UiTest;

TEST_P(LayoutTest, PlacesTheRectangleAtBothWindowSizes) {
  const LayoutCase& c = GetParam();
  LoadCanvas(std::string(R"({"name": "Element", )") + c.element + "}");
  // In a nested case the child is the element under test, so Inner wins over the Element that
  // holds it.
  GameObject* element =
      GameObject::Find("Inner") ? GameObject::Find("Inner") : GameObject::Find("Element");
  ASSERT_NE(element, nullptr);
  const RectTransform* rt = element->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  for (const auto& [w, h, want] :
       {std::tuple{540, 960, c.at540x960}, std::tuple{1080, 1080, c.at1080x1080}}) {
    // The same loaded scene is resized, not reloaded, so the second pass also shows that the
    // layout follows a change of window.
    Screen::SetSize(w, h);
    world.Frames(1);
    const WindowBox got = BoxOf(*rt);
    // Adds the window size to any failure reported until the end of this pass.
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_NEAR(got.minX, want.minX, 0.01f);
    EXPECT_NEAR(got.minY, want.minY, 0.01f);
    EXPECT_NEAR(got.maxX, want.maxX, 0.01f);
    EXPECT_NEAR(got.maxY, want.maxY, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Anchors, LayoutTest, ::testing::ValuesIn(kCases), CaseName<LayoutCase>);

TEST_F(RectTest, CanvasScaleFollowsTheWindowAndTheMatch) {
  LoadCanvas("", R"(, "matchWidthOrHeight": 0)");
  Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
  Screen::SetSize(1080, 1080);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);  // matches the width
  canvas->SetMatchWidthOrHeight(1.0f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5625f);  // matches the height
  // At scale 0.5625 the 1080-pixel window is 1080 / 0.5625 = 1920 units wide.
  EXPECT_NEAR(canvas->size().x, 1920.0f, 1e-3f);
}

// A portrait canvas that expands keeps the whole 1080x1920 layout on every phone shape: a
// corner button stays in its corner at the reference size in canvas units, and a stretched
// panel covers the whole window, whatever the aspect.
TEST_F(RectTest, AnExpandingCanvasKeepsCornersInCornersAndStretchedPanelsFullOnEveryShape) {
  LoadCanvas(R"({"name": "Corner", "components": [{"type": "RectTransform",
                   "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                   "sizeDelta": [150, 150]}]},
                 {"name": "Dimmer", "components": [{"type": "RectTransform",
                   "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]})",
             R"(, "screenMatchMode": 1)");
  struct Shape {
    int width, height;
    float scale;  // window pixels per canvas unit
  };
  // Expanding takes the smaller of width/1080 and height/1920. For 768x1024 these are 0.711 and
  // 0.533, so the height decides and the canvas becomes 1440 units wide.
  const Shape shapes[] = {{540, 960, 0.5f},
                          {540, 1170, 0.5f},  // taller than 9:16: the width rules
                          {540, 1200, 0.5f},
                          {768, 1024, 0.5333f},  // a tablet: the height rules
                          {1080, 1920, 1.0f}};
  for (const Shape& shape : shapes) {
    Screen::SetSize(shape.width, shape.height);
    world.Frames(1);
    const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    const Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), shape.scale, 1e-3f) << where;
    // The canvas may grow beyond the reference size on one axis but must not drop below it on
    // either, or part of the layout would not fit.
    EXPECT_GE(canvas->size().x, 1080.0f - 0.01f) << where;
    EXPECT_GE(canvas->size().y, 1920.0f - 0.01f) << where;
    // Corners come in the order lower left, upper left, upper right, lower right, which the
    // indices below rely on.
    Vec2 corner[4], dimmer[4];
    ASSERT_TRUE(
        GameObject::Find("Corner")->GetComponent<RectTransform>()->GetScreenCorners(corner));
    ASSERT_TRUE(
        GameObject::Find("Dimmer")->GetComponent<RectTransform>()->GetScreenCorners(dimmer));
    EXPECT_NEAR(corner[2].x, shape.width, 0.01f) << where << ": the top right corner";
    EXPECT_NEAR(corner[2].y, 0.0f, 0.01f) << where;
    EXPECT_NEAR(corner[2].x - corner[0].x, 150 * shape.scale, 0.05f) << where;
    EXPECT_NEAR(dimmer[1].x, 0.0f, 0.01f) << where << ": the dimmer's upper left";
    EXPECT_NEAR(dimmer[1].y, 0.0f, 0.01f) << where;
    EXPECT_NEAR(dimmer[3].x, shape.width, 0.01f) << where << ": its lower right";
    EXPECT_NEAR(dimmer[3].y, shape.height, 0.01f) << where;
  }
  Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
  canvas->SetScreenMatchMode(ScreenMatchMode::Shrink);
  Screen::SetSize(768, 1024);
  // The larger of the two ratios now wins, 0.711 from the width, so the canvas is less than 1920
  // units high.
  EXPECT_NEAR(canvas->scaleFactor(), 768.0f / 1080.0f, 1e-4f) << "shrinking takes the larger";
}

TEST_F(RectTest, NodePositionIsTheAnchoredPosition) {
  LoadCanvas(R"({"name": "Element", "position": [30, 40, 5],
                 "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]})");
  GameObject* element = GameObject::Find("Element");
  RectTransform* rt = element->GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchoredPosition(), Vec2(30, 40));
  // Moving the node (as the interface motion components do) moves the element on screen.
  element->node().SetLocalPosition({-100, 0, 5});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(-100, 0));
  // The scale is 0.5, so -100 units is 50 px left of the window's middle at 270.
  EXPECT_NEAR(rt->screenPosition().x, 270 - 50, 1e-3f);
  rt->SetAnchoredPosition({0, 200});
  // The anchored position covers x and y alone, and the node's z of 5 must survive the setter.
  EXPECT_EQ(element->node().localPosition(), Vec3(0, 200, 5));
  // Up on the canvas is a smaller window y, so 200 units up gives 480 - 100.
  EXPECT_NEAR(rt->screenPosition().y, 480 - 100, 1e-3f);
}

TEST_F(RectTest, RootCanvasMakesInterfaceWorldSpaceWindowPixelsUp) {
  LoadCanvas(R"({"name": "Element", "position": [100, 200, 0],
                 "components": [{"type": "RectTransform"}]})");
  // This local hides the fixture's world for the rest of the test.
  const Vec3 world = GameObject::Find("Element")->node().position();
  EXPECT_NEAR(world.x, 270 + 50, 1e-3f);
  EXPECT_NEAR(world.y, 480 + 100, 1e-3f);  // y up from the window's bottom
}

TEST_F(RectTest, SetScreenPositionPutsThePivotOnTheWindowPoint) {
  LoadCanvas(R"({"name": "Holder", "rotation": [0, 0, 30], "scale": [1.5, 1.5, 1],
                 "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}],
                 "children": [{"name": "Element", "components": [{"type": "RectTransform",
                   "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0.2, 0.9]}]}]})");
  RectTransform* rt = GameObject::Find("Element")->GetComponent<RectTransform>();
  // The holder is turned by 30 degrees and scaled by 1.5, so the window point has to be carried
  // back through both to give a local position. The off-centre pivot tells a correct result from
  // one that places the middle of the element.
  rt->SetScreenPosition({123, 456});
  EXPECT_NEAR(rt->screenPosition().x, 123, 1e-2f);
  EXPECT_NEAR(rt->screenPosition().y, 456, 1e-2f);
}

TEST_F(RectTest, SizeFromAnchorsAndSetSize) {
  LoadCanvas(R"({"name": "Element", "components": [{"type": "RectTransform",
                 "anchorMin": [0.25, 0], "anchorMax": [0.75, 1], "sizeDelta": [10, -20]}]})");
  RectTransform* rt = GameObject::Find("Element")->GetComponent<RectTransform>();
  // The anchors span half of 1080 units and sizeDelta adds 10: 540 + 10 = 550. The height is the
  // full 1920 - 20 = 1900.
  EXPECT_FLOAT_EQ(rt->width(), 550);
  EXPECT_FLOAT_EQ(rt->height(), 1900);
  // The rectangle is measured from the pivot, here in the middle, so its left edge is at -550 / 2.
  EXPECT_FLOAT_EQ(rt->rect().x, -275);
  rt->SetSize({600, 1000});
  EXPECT_FLOAT_EQ(rt->width(), 600);
  EXPECT_FLOAT_EQ(rt->height(), 1000);
  // SetSize leaves the anchors alone and stores the difference from their span: 600 - 540 = 60 and
  // 1000 - 1920 = -920.
  EXPECT_EQ(rt->sizeDelta(), Vec2(60, -920));
}

TEST_F(RectTest, ElementOutsideACanvasKeepsItsOwnSize) {
  world.Load(R"({"objects": [{"name": "Loose", "position": [5, 6, 0],
                 "components": [{"type": "RectTransform", "sizeDelta": [70, 80]}]}]})");
  RectTransform* rt = GameObject::Find("Loose")->GetComponent<RectTransform>();
  EXPECT_EQ(rt->canvas(), nullptr);
  // With no canvas and no parent there is nothing to stretch against, so the size is sizeDelta
  // itself.
  EXPECT_EQ(rt->rect().size(), Vec2(70, 80));
  Vec2 corners[4];
  // Without a canvas there is no mapping to the window, so callers must check the result before
  // reading the corners.
  EXPECT_FALSE(rt->GetScreenCorners(corners));
}

TEST_F(RectTest, BadRectangleDataNamesTheField) {
  const std::string error = world.LoadError(R"({"objects": [{"name": "Bad",
      "components": [{"type": "RectTransform", "anchoredPosition": "left"}]}]})");
  EXPECT_NE(error.find("RectTransform.anchoredPosition"), std::string::npos) << error;
}

struct BadUiNumber {
  const char* name;
  // A complete JSON component, pasted as the sole entry of the object's list.
  const char* component;
  // The expected text from the field name onward. The test puts the scene and object names in
  // front of it.
  const char* message;
};

class BadUiNumbers : public UiTest, public ::testing::WithParamInterface<BadUiNumber> {};

TEST_P(BadUiNumbers, AreRefusedAtLoadNamingTheField) {
  const std::string error =
      world.LoadError(std::string(R"({"objects": [{"name": "Bad", "components": [)") +
                      GetParam().component + "]}]}");
  // Searches for the message anywhere in the error, so text before or after it does not matter.
  EXPECT_NE(error.find(std::string("test-scene: Bad: ") + GetParam().message), std::string::npos)
      << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadUiNumbers,
    ::testing::Values(
        BadUiNumber{"fill past full", R"({"type": "Image", "fillAmount": 1.5})",
                    "Image.fillAmount: the value 1.5 must be from 0 to 1"},
        BadUiNumber{"image type it does not have", R"({"type": "Image", "imageType": 9})",
                    "Image.imageType: the integer 9 is not one of this field's values (0, 1)"},
        BadUiNumber{"negative font size", R"({"type": "TextLabel", "fontSize": -4})",
                    "TextLabel.fontSize: the value -4 must be at least 0"},
        BadUiNumber{"zero reference resolution",
                    R"({"type": "Canvas", "referenceResolution": [1080, 0]})",
                    "Canvas.referenceResolution: the value 0 must be more than 0"},
        BadUiNumber{"deceleration above one", R"({"type": "ScrollRect", "decelerationRate": 2})",
                    "ScrollRect.decelerationRate: the value 2 must be from 0 to 1"}),
    CaseName<BadUiNumber>);

}  // namespace
}  // namespace engine::test
