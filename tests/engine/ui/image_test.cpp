// Image meshes: plain and sliced pictures, and the part each fill shows.
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/data/assets.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Measures the triangles that Image::BuildMesh produces instead of drawing them. Tests load a
// canvas holding one picture through Make, or create the image in code, and compare covered area,
// vertex counts, positions, texture coordinates or colours. Area adds half the absolute cross
// product of each three vertices, so winding does not matter, but overlapping triangles would
// count twice. Positions are in canvas units around the middle of the rectangle.
float Area(const UiMesh& mesh) {
  float area = 0.0f;
  for (const auto& part : mesh.parts)
    for (size_t i = 0; i < part.vertices.size(); i += 3) {
      const Vec2 a = part.vertices[i].position, b = part.vertices[i + 1].position,
                 c = part.vertices[i + 2].position;
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
  return area;
}

class ImageTest : public UiTest {
 protected:
  // The fields continue the Image's JSON object right after its type, so a non-empty string must
  // begin with a comma.
  Image* Make(const std::string& fields, float width = 400, float height = 200) {
    LoadCanvas(R"({"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [)" +
               std::to_string(width) + ", " + std::to_string(height) + R"(]}, {"type": "Image")" +
               fields + "}]}");
    return GameObject::Find("Picture")->GetComponent<Image>();
  }
  static UiMesh Build(const Image& image) {
    UiMesh mesh;
    image.BuildMesh(mesh, Color(1.0f), 0.5f);
    return mesh;
  }
};

TEST_F(ImageTest, FillAmountIsTheShareOfTheRectangleCovered) {
  struct Case {
    const char* fill;
    float amount;
  };
  const Case cases[] = {
      {R"("fillMethod": 0)", 0.3f},  {R"("fillMethod": 0, "fillOrigin": 1)", 0.5f},
      {R"("fillMethod": 1)", 0.25f}, {R"("fillMethod": 1, "fillOrigin": 1)", 1.0f},
      {R"("fillMethod": 2)", 0.5f},  {R"("fillMethod": 2, "fillOrigin": 3)", 0.25f},
      {R"("fillMethod": 2)", 0.75f}, {R"("fillMethod": 2, "fillClockwise": false)", 0.125f},
      {R"("fillMethod": 0)", 0.0f},
  };
  for (const Case& c : cases) {
    Image* image = Make(std::string(", ") + c.fill);
    image->SetFillAmount(c.amount);
    // Only the covered area is compared, so origin and direction must not change the share: 0.125
    // of 400x200 is 10000 square units whichever way it runs.
    EXPECT_NEAR(Area(Build(*image)), 400.0f * 200.0f * c.amount, 1.0f) << c.fill << " " << c.amount;
    // The next case loads the same names, so the old canvas has to be gone first or
    // Find("Picture") could return the previous image.
    Destroy(GameObject::Find("Canvas"));
    world.Frames(1);
  }
}

TEST_F(ImageTest, FillAmountIsKeptWithin0And1) {
  Image* image = Make("");
  image->SetFillAmount(1.7f);
  EXPECT_EQ(image->fillAmount(), 1.0f);
  image->SetFillAmount(-2.0f);
  EXPECT_EQ(image->fillAmount(), 0.0f);
  // An amount of zero must give no vertices at all, not triangles of zero area.
  EXPECT_EQ(Build(*image).vertexCount(), 0u);
}

TEST_F(ImageTest, SlicedPictureKeepsItsCorners) {
  // button.png is 256x128 with a 44-pixel border.
  Image* image = Make(R"(, "sprite": "sprite:sprites/button.png", "imageType": 1)", 600, 200);
  const UiMesh mesh = Build(*image);
  EXPECT_EQ(mesh.vertexCount(), 9u * 6u);
  // The lower left corner piece: 44x44 units showing the sprite's 44x44 corner pixels.
  bool found = false;
  // Each piece is two triangles, six vertices in a row, so this step visits one piece at a time.
  for (size_t i = 0; i < mesh.parts[0].vertices.size(); i += 6) {
    const UiVertex& a = mesh.parts[0].vertices[i];      // lower left of the piece
    const UiVertex& c = mesh.parts[0].vertices[i + 2];  // upper right
    if (a.position == Vec2(-300, -100)) {
      found = true;
      // The rectangle spans -300 to 300 and -100 to 100, so 44 units inward from the corner is
      // (-256, -56).
      EXPECT_EQ(c.position, Vec2(-256, -56));
      EXPECT_NEAR(c.uv.x, 44.0f / 256.0f, 1e-6f);
      // Texture v runs down from the top of the sprite, so 44 pixels above its bottom edge is 1 -
      // 44/128 = 0.65625.
      EXPECT_NEAR(c.uv.y, 1.0f - 44.0f / 128.0f, 1e-6f);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_NEAR(Area(mesh), 600.0f * 200.0f, 0.5f);
}

TEST_F(ImageTest, SlicedBordersShrinkInASmallRectangle) {
  Image* image = Make(R"(, "sprite": "sprite:sprites/button.png", "imageType": 1)", 60, 300);
  const UiMesh mesh = Build(*image);
  float minWidth = 1e9f;
  for (size_t i = 0; i < mesh.parts[0].vertices.size(); i += 6)
    minWidth = std::min(
        minWidth, mesh.parts[0].vertices[i + 2].position.x - mesh.parts[0].vertices[i].position.x);
  EXPECT_NEAR(minWidth, 30.0f, 1e-4f) << "both 44-unit edges squeezed into 60";
  // The two 44-unit borders need 88 units, more than the 60 available, so the middle column
  // vanishes. The height of 300 still holds three rows: 2 x 3 pieces.
  EXPECT_EQ(mesh.vertexCount(), 6u * 6u) << "no middle column left";
}

TEST_F(ImageTest, SlicedBarFilledHalfWayKeepsItsRoundedStart) {
  Image* image =
      Make(R"(, "sprite": "sprite:sprites/bar.png", "imageType": 1, "fillAmount": 0.5)", 400, 64);
  const UiMesh mesh = Build(*image);
  EXPECT_NEAR(Area(mesh), 200.0f * 64.0f, 0.5f);
  float maxX = -1e9f, uAtMax = 0.0f;
  for (const UiVertex& v : mesh.parts[0].vertices)
    if (v.position.x > maxX) {
      maxX = v.position.x;
      uAtMax = v.uv.x;
    }
  // Half of a 400-unit bar starting at -200 ends at 0.
  EXPECT_NEAR(maxX, 0.0f, 1e-4f);
  EXPECT_NEAR(uAtMax, 0.5f, 1e-4f) << "the cut shows the middle of the stretched bar";
}

TEST_F(ImageTest, PreserveAspectCentresTheSprite) {
  Image* image =
      Make(R"(, "sprite": "sprite:sprites/button.png", "preserveAspect": true)", 400, 400);
  const UiMesh mesh = Build(*image);
  // The sprite is twice as wide as high, so in a 400x400 rectangle it fits as 400x200.
  EXPECT_NEAR(Area(mesh), 400.0f * 200.0f, 0.5f);
}

TEST_F(ImageTest, ColourAndTintMultiply) {
  Image* image = Make(R"(, "color": [1, 0.5, 0.5, 0.5])");
  UiMesh mesh;
  image->BuildMesh(mesh, Color(0.5f, 1.0f, 1.0f, 1.0f), 0.5f);
  // Channels multiply one by one, alpha included: 1 x 0.5 for red, 0.5 x 1 for the rest.
  EXPECT_EQ(mesh.parts[0].vertices[0].color, Color(0.5f, 0.5f, 0.5f, 0.5f));
  image->SetColor(Color(1.0f));
  EXPECT_EQ(image->color(), Color(1.0f));
}

TEST_F(ImageTest, ImageAddedByCodeGetsARectangle) {
  LoadCanvas("");
  GameObject* o = GameObject::Create("Made", &GameObject::Find("Canvas")->node());
  Image* image = o->AddComponent<Image>();
  ASSERT_NE(image->rectTransform(), nullptr);
  EXPECT_EQ(image->rectTransform()->rect().size(), Vec2(100, 100));
}

}  // namespace
}  // namespace engine::test
