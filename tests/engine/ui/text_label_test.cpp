// Text labels: rich-text colour tags parsed into runs, line breaks and wrapping, alignment.
#include "engine/ui/text_label.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/font.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Its red, green and blue differ from those of every colour below, so text that falls back to the
// base can't be mistaken for tagged text.
const Color kBase{0.2f, 0.3f, 0.4f, 1.0f};
const Color kWhite{1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

// A refused tag keeps its characters and joins the base-coloured text beside it in one run, while
// empty text gives no run at all. A closing tag pairs with the innermost open one: with red opened
// before a and yellow before b, a single closing tag after b ends yellow, and the red tag, never
// closed, becomes plain text. Alpha 80 in hex is 128 of 255.
const RichCase kRichCases[] = {
    {"plain", "Level 3", {{"Level 3", kBase}}},
    {"empty", "", {}},
    {"named colour", "<color=white>+12</color> +3", {{"+12", kWhite}, {" +3", kBase}}},
    {"offline earnings with line breaks",
     "You earned\n<color=yellow>250$</color>\nwhile you were\noffline",
     {{"You earned\n", kBase}, {"250$", kYellow}, {"\nwhile you were\noffline", kBase}}},
    {"six-digit hex", "a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
    {"eight-digit hex with alpha",
     "<color=#00ff0080>x</color>",
     {{"x", Color(0.0f, 1.0f, 0.0f, 128.0f / 255.0f)}}},
    {"quoted value", "<color=\"red\">x</color>", {{"x", kRed}}},
    {"nested tags",
     "<color=red>a<color=white>b</color>c</color>d",
     {{"a", kRed}, {"b", kWhite}, {"c", kRed}, {"d", kBase}}},
    {"an opening tag never closed is text", "<color=red>all red", {{"<color=red>all red", kBase}}},
    {"an outer tag left open is text, the closed inner one colours",
     "<color=red>a<color=yellow>b</color>c",
     {{"<color=red>a", kBase}, {"b", kYellow}, {"c", kBase}}},
    {"a second closing tag is text",
     "<color=red>a</color></color>",
     {{"a", kRed}, {"</color>", kBase}}},
    {"unknown colour name is text",
     "<color=chartreuse>x</color>",
     {{"<color=chartreuse>x</color>", kBase}}},
    {"unknown tag is text", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
    {"tag without its end is text", "<color=red x", {{"<color=red x", kBase}}},
    {"short hex is text", "<color=#F00>x", {{"<color=#F00>x", kBase}}},
    {"bad hex digit is text", "<color=#GG0000>x", {{"<color=#GG0000>x", kBase}}},
    {"empty value is text", "<color=>x", {{"<color=>x", kBase}}},
    {"closing tag with nothing open is text", "x</color>y", {{"x</color>y", kBase}}},
    {"upper-case tag is text", "<COLOR=red>x</COLOR>", {{"<COLOR=red>x</COLOR>", kBase}}},
    {"a broken tag before a good one",
     "<color=<color=red>x</color>",
     {{"<color=", kBase}, {"x", kRed}}},
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RichCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, ParsesRuns) {
  const RichCase& c = GetParam();
  const std::vector<TextRun> runs = TextLabel::ParseRichText(c.text, kBase);
  // Stops here on a wrong number of runs, since the loop reads the expected runs at the same
  // index.
  ASSERT_EQ(runs.size(), c.runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
    for (int ch = 0; ch < 4; ++ch)
      EXPECT_NEAR(runs[i].color[ch], c.runs[i].color[ch], 1e-6f) << "run " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Tags, RichTextTest, ::testing::ValuesIn(kRichCases), CaseName<RichCase>);

TEST(RichText, LabelAlphaFadesTaggedParts) {
  const auto runs = TextLabel::ParseRichText("<color=#FF000080>x</color>y", Color(1, 1, 1, 0.5f));
  ASSERT_EQ(runs.size(), 2u);
  // The tag's own alpha is multiplied by the label's: 0.5 * 128/255 is about 0.251. Untagged text
  // has just the label's 0.5.
  EXPECT_NEAR(runs[0].color.a, 0.5f * 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color.a, 0.5f, 1e-6f);
}

class TextLabelTest : public UiTest {
 protected:
  // The fields follow the component's type and must be empty or start with a comma. The label
  // returned belongs to the loaded scene and is gone once its canvas is destroyed.
  TextLabel* Label(const std::string& fields, float width = 1000, float height = 400) {
    LoadCanvas(R"({"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [)" +
               std::to_string(width) + ", " + std::to_string(height) + R"(]},
                 {"type": "TextLabel")" +
               fields + "}]}");
    return GameObject::Find("Label")->GetComponent<TextLabel>();
  }
  // Gives one top for each glyph, not for each line: a glyph is six vertices, and the higher of
  // its first and third is taken as the top, with y growing upwards.
  static std::vector<float> LineTops(const UiMesh& mesh) {
    std::vector<float> tops;
    for (const auto& part : mesh.parts)
      for (size_t i = 0; i < part.vertices.size(); i += 6) {
        const float top = std::max(part.vertices[i].position.y, part.vertices[i + 2].position.y);
        tops.push_back(top);
      }
    return tops;
  }
  // Counts lines from glyph tops. Letters of one line differ a little in height, so after sorting
  // only a gap above half a line starts a new row: with a line height of 40, tops at 0, 10 and 50
  // have gaps of 10 and 40 and give 2 rows.
  static int DistinctRows(const UiMesh& mesh, float lineHeight) {
    std::vector<float> tops = LineTops(mesh);
    std::sort(tops.begin(), tops.end());
    int rows = tops.empty() ? 0 : 1;
    for (size_t i = 1; i < tops.size(); ++i)
      if (tops[i] - tops[i - 1] > lineHeight * 0.5f) ++rows;
    return rows;
  }
};

TEST_F(TextLabelTest, DefaultFontIsInstalledDejaVu) {
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr) << "fonts-dejavu-core is not installed";
  EXPECT_NE(font->path().find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_TRUE(font->HasGlyph('A'));
  EXPECT_GT(font->MeasureLine("WWW", 40), font->MeasureLine("iii", 40));
}

TEST_F(TextLabelTest, GlyphsTakeTheirRunsColours) {
  TextLabel* label = Label(R"(, "text": "a<color=red>b</color>", "color": [0, 0, 1, 1])");
  UiMesh mesh;
  label->BuildMesh(mesh, Color(1.0f), 0.5f);
  // Two glyphs of six vertices each; the check also keeps the two reads of colours below within
  // range.
  ASSERT_EQ(mesh.vertexCount(), 12u);  // two glyphs
  std::vector<Color> colours;
  for (const auto& part : mesh.parts)
    for (size_t i = 0; i < part.vertices.size(); i += 6) colours.push_back(part.vertices[i].color);
  EXPECT_EQ(colours[0], Color(0, 0, 1, 1));
  EXPECT_EQ(colours[1], kRed);
}

TEST_F(TextLabelTest, LineBreaksAndWrapping) {
  const float lineHeight = Font::Default()->LineHeight(40);
  struct Case {
    const char* what;
    std::string fields;
    float width;
    int rows;
  };
  // In these raw strings \n reaches the JSON as an escape and becomes a line break there. The ten
  // letters of the last case make 10 / 2 = 5 rows.
  const Case cases[] = {
      {"one line", R"(, "text": "Level 1")", 1000, 1},
      {"a line break", R"(, "text": "Level\n1")", 1000, 2},
      {"1st PLACE", R"(, "text": "1st\nPLACE")", 1000, 2},
      {"words wrap in a narrow rectangle", R"(, "text": "while you were offline")", 200, 3},
      {"no wrapping when switched off", R"(, "text": "while you were offline", "wordWrap": false)",
       200, 1},
      {"a long word is cut, two letters a line", R"(, "text": "WWWWWWWWWW")", 100, 5},
  };
  for (const Case& c : cases) {
    TextLabel* label = Label(c.fields, c.width);
    UiMesh mesh;
    label->BuildMesh(mesh, Color(1.0f), 0.5f);
    EXPECT_EQ(DistinctRows(mesh, lineHeight), c.rows) << c.what;
    // Every pass names its objects alike, so the old canvas goes before Label looks up the next
    // one.
    Destroy(GameObject::Find("Canvas"));
    world.Frames(1);
  }
}

TEST_F(TextLabelTest, AlignmentPlacesTheTextInItsRectangle) {
  struct Case {
    TextAnchor anchor;
    int column;  // -1 left, 0 centre, 1 right
    int row;     // 1 top, 0 middle, -1 bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, -1, 1},  {TextAnchor::MiddleCenter, 0, 0},
                        {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperRight, 1, 1},
                        {TextAnchor::LowerLeft, -1, -1}, {TextAnchor::MiddleLeft, -1, 0}};
  // The rectangle is centred on its own origin, so it spans x -500..500 and y -200..200; the
  // limits below are measured from those edges.
  TextLabel* label = Label(R"(, "text": "Hi")", 1000, 400);
  for (const Case& c : cases) {
    label->SetAlignment(c.anchor);
    UiMesh mesh;
    label->BuildMesh(mesh, Color(1.0f), 0.5f);
    // Starting from reversed extremes lets the first vertex set all four, whatever its sign.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& part : mesh.parts)
      for (const UiVertex& v : part.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
      }
    const float centreX = (minX + maxX) * 0.5f, centreY = (minY + maxY) * 0.5f;
    SCOPED_TRACE(static_cast<int>(c.anchor));
    if (c.column < 0) {
      EXPECT_LT(minX, -450);
    }
    if (c.column == 0) {
      EXPECT_NEAR(centreX, 0, 10);
    }
    if (c.column > 0) {
      EXPECT_GT(maxX, 450);
    }
    if (c.row > 0) {
      EXPECT_GT(maxY, 150);
    }
    if (c.row == 0) {
      EXPECT_NEAR(centreY, 0, 15);
    }
    if (c.row < 0) {
      EXPECT_LT(minY, -160);
    }
    // Whatever the alignment, the text may not stick out at the sides.
    EXPECT_GE(minX, -500.0f);
    EXPECT_LE(maxX, 500.0f);
  }
}

TEST_F(TextLabelTest, SettersAndPlainText) {
  TextLabel* label = Label("");
  label->SetText("You earned\n<color=yellow>5$</color>");
  EXPECT_EQ(label->plainText(), "You earned\n5$");
  // The text is not set again: the label keeps the tagged source, and with rich text off the tags
  // count as ordinary characters.
  label->SetRichText(false);
  EXPECT_EQ(label->plainText(), "You earned\n<color=yellow>5$</color>");
  label->SetColor(kRed);
  EXPECT_EQ(label->color(), kRed);
  label->SetFontSize(80);
  EXPECT_EQ(label->fontSize(), 80);
}

TEST_F(TextLabelTest, MissingFontFileIsALoadError) {
  // The message must name both the missing font and the component field that asked for it, so that
  // the bad entry can be found in the data.
  const std::string error = world.LoadError(R"({"objects": [{"name": "L", "components": [
      {"type": "TextLabel", "font": "font:no-such-font"}]}]})");
  EXPECT_NE(error.find("no-such-font"), std::string::npos) << error;
  EXPECT_NE(error.find("TextLabel.font"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
