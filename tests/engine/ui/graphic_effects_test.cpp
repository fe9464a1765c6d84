// Outline and shadow effects: the copies of a graphic drawn under it, where they are drawn, in
// which colour and in what order, as the draw list records them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ui_draw.h"
#include "engine/ui/outline.h"
#include "engine/ui/shadow.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// One drawn copy of the picture: the top left corner of its box and the colour of its corners.
struct Copy {
  Vec2 corner{0.0f};
  Color color{0.0f};
};

struct EffectCase {
  const char* name;
  const char* effects;  // components after the Image
  std::vector<Copy> copies;
};

// A white 200x100 picture at alpha 0.5 in the middle of a 540x960 window (0.5 pixels per canvas
// unit), so its box runs from (220, 455) to (320, 505). Canvas y is up, window y is down.
constexpr Color kPicture{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Color kDark{0.2f, 0.0f, 0.1f, 0.5f};    // the outline's colour, at the picture's alpha
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.25f};  // the shadow's, at the picture's alpha
const char* const kOutline =
    R"({"type": "Outline", "effectColor": [0.2, 0, 0.1, 1], "effectDistance": [4, 6]})";
const char* const kShadow =
    R"({"type": "Shadow", "effectColor": [0, 0, 0, 0.5], "effectDistance": [10, -8]})";

const EffectCase kCases[] = {
    {"picture alone", "", {{{220, 455}, kPicture}}},
    {"outline: four copies shifted diagonally, under the picture",
     kOutline,
     {{{222, 452}, kDark},
      {{222, 458}, kDark},
      {{218, 452}, kDark},
      {{218, 458}, kDark},
      {{220, 455}, kPicture}}},
    {"shadow: one copy shifted right and down, under the picture",
     kShadow,
     {{{225, 459}, kShade}, {{220, 455}, kPicture}}},
    {"shadow of an outlined picture takes the outline's shape, under the outline",
     "outline+shadow",
     {{{227, 456}, kShade},
      {{227, 462}, kShade},
      {{223, 456}, kShade},
      {{223, 462}, kShade},
      {{222, 452}, kDark},
      {{222, 458}, kDark},
      {{218, 452}, kDark},
      {{218, 458}, kDark},
      {{220, 455}, kPicture}}},
    {"shadow with its own alpha ignores the picture's",
     R"({"type": "Shadow", "effectColor": [0, 0, 0, 0.5], "effectDistance": [10, -8],
         "useGraphicAlpha": false})",
     {{{225, 459}, Color(0.0f, 0.0f, 0.0f, 0.5f)}, {{220, 455}, kPicture}}},
    {"switched-off shadow draws nothing",
     R"({"type": "Shadow", "enabled": false})",
     {{{220, 455}, kPicture}}},
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class GraphicEffectsTest : public UiTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(GraphicEffectsTest, DrawsTheCopiesUnderTheGraphic) {
  const EffectCase& c = GetParam();
  std::string effects = c.effects;
  if (effects == "outline+shadow") effects = std::string(kOutline) + ", " + kShadow;
  LoadCanvas(R"({"name": "Picture", "components": [{"type": "RectTransform",
      "sizeDelta": [200, 100]}, {"type": "Image", "color": [1, 1, 1, 0.5]})" +
             (effects.empty() ? "" : ", " + effects) + "]}");
  world.Frames(1);
  UiDrawList::Clear();
  world.Frames(1);

  std::vector<UiVertex> drawn;
  for (const UiBatch& batch : UiDrawList::batches())
    drawn.insert(drawn.end(), batch.vertices.begin(), batch.vertices.end());
  ASSERT_EQ(drawn.size(), c.copies.size() * 6) << "two triangles per copy";
  for (size_t i = 0; i < c.copies.size(); ++i) {
    Vec2 corner = drawn[i * 6].position;
    for (size_t v = i * 6; v < i * 6 + 6; ++v) {
      corner = glm::min(corner, drawn[v].position);
      EXPECT_EQ(drawn[v].color, c.copies[i].color) << "copy " << i << " vertex " << v;
    }
    EXPECT_NEAR(corner.x, c.copies[i].corner.x, 1e-3f) << "copy " << i;
    EXPECT_NEAR(corner.y, c.copies[i].corner.y, 1e-3f) << "copy " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, GraphicEffectsTest, ::testing::ValuesIn(kCases),
                         CaseName<EffectCase>);

using ShadowTest = UiTest;

TEST_F(ShadowTest, SwitchedOffByCodeStopsDrawing) {
  LoadCanvas(R"({"name": "Label", "components": [{"type": "RectTransform",
      "sizeDelta": [600, 120]}, {"type": "TextLabel", "text": "GO"}, )" +
             std::string(kShadow) + "]}");
  const auto vertexCount = [&] {
    UiDrawList::Clear();
    world.Frames(1);
    size_t n = 0;
    for (const UiBatch& batch : UiDrawList::batches()) n += batch.vertices.size();
    return n;
  };
  const size_t withShadow = vertexCount();
  ASSERT_GT(withShadow, 0u) << "the label draws its glyphs";
  GameObject::Find("Label")->GetComponent<Shadow>()->SetEnabled(false);
  EXPECT_EQ(vertexCount() * 2, withShadow) << "the shadow is one more copy of the glyphs";
}

}  // namespace
}  // namespace engine::test
