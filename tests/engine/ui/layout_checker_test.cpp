// The layout checker on small interfaces, one fault each.
#include "engine/ui/layout_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// At 540x960 a canvas unit is half a pixel; the canvas is 1080x1920 units, centred.
// Each case's interface is made by ChildrenOf(name).
struct CheckerCase {
  // Picks the interface in ChildrenOf and also labels the case, so the spelling must match in both
  // places.
  const char* name;
  std::vector<std::string> problems;  // ToText() of each, in order
};

// Builds the JSON of one object with an Image. Position and size are "x, y" pairs in canvas units,
// and extra is pasted after the Image component, so it must start with a comma.
std::string Element(const char* name, const char* position, const char* size,
                    const char* extra = "") {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + position +
         R"(, 0], "components": [{"type": "RectTransform", "sizeDelta": [)" + size + R"(]},
          {"type": "Image"})" +
         extra + "]}";
}

const std::string kButton = R"(, {"type": "Button"})";

// Edges and overlaps are reported in window pixels, half the canvas units. Left spans -100 to 100
// and Right 0 to 200, so they share 100x200 units, or 50x100 px. The 600-unit shop leaves (1080 -
// 600) / 2 = 240 units at each side, or 120 px. The button size is the exception and stays in
// reference pixels.
const CheckerCase kCases[] = {
    {"a tidy screen", {}},
    {"a button past the right edge", {"outside the screen: Canvas/Play (50 px past the right)"}},
    {"a backdrop larger than the screen on every side", {}},
    {"an element that cannot be seen", {}},
    {"a child clipped by its mask", {}},
    {"two buttons over each other",
     {"buttons overlap: Canvas/Left and Canvas/Right (50x100 px in common)"}},
    {"a button under an open modal panel",
     {"panel leaves bands bare: Canvas/Shop (120 px at the left, 120 px at the right, 330 px at "
      "the top, 330 px at the bottom)"}},
    {"a modal panel that dims the whole screen", {}},
    {"a button too small for a finger",
     {"button too small: Canvas/Tiny (100x200 reference pixels, under 130)"}},
    {"a long word in a narrow box", {}},
};

class LayoutCheckerTest : public UiTest, public ::testing::WithParamInterface<CheckerCase> {};

// A name that matches no branch falls through to the Price label at the end, so a new case needs
// its own branch here.
std::string ChildrenOf(const std::string& name) {
  if (name == "a tidy screen")
    return Element("Play", "0, 0", "300, 200", kButton.c_str()) + "," +
           R"({"name": "Title", "position": [0, 500, 0], "components": [
             {"type": "RectTransform", "sizeDelta": [800, 200]},
             {"type": "TextLabel", "text": "Overheat", "fontSize": 100}]})";
  if (name == "a button past the right edge")
    return Element("Play", "440, 0", "400, 200", kButton.c_str());  // right edge at 1180 units
  if (name == "a backdrop larger than the screen on every side")
    return Element("Backdrop", "0, 0", "1400, 2400");
  // Its left edge is at 900 - 200 = 700 units, beyond the canvas edge at 540, yet zero alpha means
  // there is nothing to report.
  if (name == "an element that cannot be seen")
    return R"({"name": "Ghost", "position": [900, 0, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image", "color": [1, 1, 1, 0]}]})";
  // The row starts 1100 units up, outside both the canvas (960) and the mask (300). The mask hides
  // it, so no fault is expected.
  if (name == "a child clipped by its mask")
    return R"({"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
      {"type": "RectMask2D"}], "children": [)" +
           Element("Row", "0, 1200", "600, 200") + "]}";
  if (name == "two buttons over each other")
    return Element("Left", "0, 0", "200, 200", kButton.c_str()) + "," +
           Element("Right", "100, 0", "200, 200", kButton.c_str());
  // Gear and Buy overlap too, but the open panel keeps presses from Gear, so the expected list
  // holds just the bare bands.
  if (name == "a button under an open modal panel")
    return Element("Gear", "0, 0", "200, 200", kButton.c_str()) + "," +
           R"({"name": "Shop", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
             {"type": "Image"}, {"type": "ModalPanel"}], "children": [)" +
           Element("Buy", "50, 0", "200, 200", kButton.c_str()) + "]}";
  if (name == "a modal panel that dims the whole screen")
    return R"({"name": "Shop", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "ModalPanel"}]})";
  if (name == "a button too small for a finger")
    return Element("Tiny", "0, 0", "100, 200", kButton.c_str());
  return R"({"name": "Price", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
    {"type": "TextLabel", "text": "Unaffordable", "fontSize": 60}]})";
}

TEST_P(LayoutCheckerTest, FindsTheFaultsAPlayerWouldSee) {
  const CheckerCase& c = GetParam();
  LoadCanvas(ChildrenOf(c.name));
  world.Frames(1);
  std::vector<std::string> got;
  for (const LayoutProblem& p : LayoutChecker::Check()) got.push_back(p.ToText());
  if (std::string(c.name) == "a long word in a narrow box") {
    ASSERT_EQ(got.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the box size in the message is left unpinned.
    EXPECT_EQ(got[0].rfind("text overflows: Canvas/Price (\"Unaffordable\" in 200x100: ", 0), 0u)
        << got[0];
    return;
  }
  // The whole list is compared, so an extra problem, a missing one or a different order fails, and
  // an empty list demands silence.
  EXPECT_EQ(got, c.problems);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckerTest, ::testing::ValuesIn(kCases),
                         CaseName<CheckerCase>);

TEST_F(UiTest, AButtonThatFitsATallPhoneCanFallOffAShortOne) {
  LoadCanvas(Element("Bottom", "0, -1000", "300, 140", kButton.c_str()),
             R"(, "screenMatchMode": 1)");
  // The scale stays 540/1080 = 0.5, so the canvas is 2340 units high and reaches 1170 below the
  // middle. The button ends at -1000 - 70 = -1070, inside it.
  Screen::SetSize(540, 1170);
  EXPECT_TRUE(LayoutChecker::Check().empty()) << "a taller canvas holds it";
  Screen::SetSize(540, 960);
  // Anchored at the middle, it ends 110 units below the reference screen's bottom: 55 px.
  const std::vector<LayoutProblem> problems = LayoutChecker::Check();
  // Stops the test here if the count is wrong, because the next lines index the first problem.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, LayoutProblem::Kind::OutsideScreen);
  EXPECT_EQ(problems[0].detail, "55 px past the bottom");
}

}  // namespace
}  // namespace engine::test
