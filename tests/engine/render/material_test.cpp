// Materials: shared assets read from files, and what a change to one does.
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/case_name.h"

namespace engine::test {
namespace {

// Both renderers give the same reference, so they must end up holding one Material object; a
// change made through either pointer then has to show in the batches of both.
TEST_F(RenderTest, ObjectsNamingOneMaterialShareItAndSeeItsChanges) {
  LoadWithCamera(R"(
    {"name": "A", "position": [-1, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "mat:materials/red.json"}]},
    {"name": "B", "position": [1, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "mat:materials/red.json"}]})");
  Material* a = GameObject::Find("A")->GetComponent<MeshRenderer>()->material();
  Material* b = GameObject::Find("B")->GetComponent<MeshRenderer>()->material();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->ref(), "mat:materials/red.json");

  a->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  a->SetTextureOffset({0.25f, 0.5f});
  // Frame runs one world frame, so the changes above must be made before this call to reach the
  // list.
  const RenderList& list = Frame();
  ASSERT_EQ(list.opaque.size(), 2u);  // a box batch and a sphere batch
  for (const MeshBatch& batch : list.opaque) {
    ASSERT_EQ(batch.instances.size(), 1u);
    EXPECT_EQ(batch.instances[0].color, Color(0.0f, 1.0f, 0.0f, 1.0f));
    // The first two numbers are the texture scale, still 1 and 1, and the last two are the offset
    // set above.
    EXPECT_EQ(batch.instances[0].uvTransform, Vec4(1.0f, 1.0f, 0.25f, 0.5f));
  }
}

TEST(MaterialFile, ReadsEveryKeyAndDefaultsTheRest) {
  std::string error;
  auto m = Material::FromJson(R"({"color": [0.5, 0.25, 1], "textureOffset": [0.1, 0.2],
                                   "textureScale": [4, 1], "transparent": true})",
                              "m.json", error);
  ASSERT_TRUE(m) << error;
  // The file gives three numbers for the colour, and the missing alpha becomes 1.
  EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(m->textureOffset(), Vec2(0.1f, 0.2f));
  EXPECT_EQ(m->textureScale(), Vec2(4.0f, 1.0f));
  EXPECT_TRUE(m->transparent());
  // Id 0 means no texture; the test below relies on the same rule when it asserts a non-zero id.
  EXPECT_EQ(m->texture(), 0u);

  auto plain = Material::FromJson("{}", "plain.json", error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->color(), Color(1.0f));
  EXPECT_FALSE(plain->transparent());
}

TEST(MaterialFile, LoadsItsTextureFromTheAssetsFolder) {
  TestWorld world;
  std::string error;
  Material* m = Assets::Get<Material>("materials/treadmill.json", error);
  ASSERT_TRUE(m) << error;
  int w = 0, h = 0;
  ASSERT_NE(m->texture(), 0u);
  ASSERT_NE(UiDrawList::TexturePixels(m->texture(), &w, &h), nullptr);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
}

// One refused text and a piece of the message that must come with it.
struct BadMaterial {
  const char* text;
  const char* says;
};
// GoogleTest finds this function by the parameter's type when it prints a case, so a failure shows
// the expected words instead of the struct's raw bytes.
void PrintTo(const BadMaterial& c, std::ostream* os) { *os << c.says; }

class BadMaterials : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(BadMaterials, AreRefusedNamingTheFileAndTheKey) {
  TestWorld world;  // the assets folder, for textures
  std::string error;
  EXPECT_FALSE(Material::FromJson(GetParam().text, "materials/bad.json", error));
  EXPECT_NE(error.find("materials/bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The first two texts fail as a whole: one is an array and one is cut off, so its message gives a
// line. The others are objects with a misspelt key, a value of the wrong type, too few numbers, a
// texture that does not exist and a path that climbs out of the folder.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMaterials,
    ::testing::Values(BadMaterial{"[1, 2]", "a material is an object"},
                      BadMaterial{R"({"color": [1, 0)", "line 1"},
                      BadMaterial{R"({"colour": [1, 0, 0]})", "unknown key"},
                      BadMaterial{R"({"color": "blue"})", "color"},
                      BadMaterial{R"({"textureOffset": [1]})", "textureOffset"},
                      BadMaterial{R"({"transparent": 1})", "transparent"},
                      BadMaterial{R"({"texture": "materials/none.png"})", "none.png"},
                      BadMaterial{R"({"texture": "../../etc/passwd"})", "texture"}),
    ::engine::test::PrintedName());

// A reference that cannot be resolved fails the whole scene load, unlike an unknown mesh name,
// which is logged and drawn as a box.
TEST_F(RenderTest, AMissingMaterialIsALoadErrorNamingIt) {
  const std::string error = world.LoadError(R"({"objects": [{"name": "A", "components": [
      {"type": "MeshRenderer", "material": "mat:materials/missing.json"}]}]})");
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  EXPECT_NE(error.find("material"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
