// Frames drawn by OpenGL into a window and read back: fog, sky, light, transparency, shared
// materials, texture offsets, the interface on top. Each is drawn twice, with OpenGL 3.3 core
// and with OpenGL ES 3.0 (as on phones and in browsers), by the same shaders but for their
// version line. Needs a display (xvfb-run -a provides one with Mesa's software renderer); each
// test skips, saying so, where none can be opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/data/assets.h"
#include "engine/platform/platform_shell.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_draw.h"
#include "engine/render/world_text.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

constexpr int kSize = 128;

// The parameter: draw with OpenGL ES 3.0 instead of OpenGL 3.3 core.
class Screenshot : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    world_ = std::make_unique<TestWorld>();  // textures and settings belong to this run
    WindowOptions window;
    window.width = kSize;
    window.height = kSize;
    window.resizable = false;
    window.vsync = false;
    window.maxAspect = 0.0f;  // the square frame whole
    window.gles = GetParam();
    std::string error;
    shell_ = CreateSdlShell(window, error);
    if (!shell_ && error.find("context") != std::string::npos)
      GTEST_SKIP() << "the display offers no such GL context: " << error;
    if (!shell_) GTEST_SKIP() << "no display for a GL window: " << error;
    render_ = std::make_unique<RenderSystem>(shell_->surface());
    ASSERT_TRUE(render_->Init(error)) << error;
    world_->engine().AddSystem(render_.get());
    Assets::Put("mat:test/half-blue", std::make_unique<Material>(Color(0, 0, 1, 0.5f), true));
    // Black on the left half, white on the right.
    const uint8_t stripes[16] = {0,   0,   0,   255, 0,   0,   0,   255,
                                 255, 255, 255, 255, 255, 255, 255, 255};
    auto halfBlack = std::make_unique<Material>();
    halfBlack->SetTexture(UiDrawList::CreateTexture(4, 1, stripes));
    Assets::Put("mat:test/half-black", std::move(halfBlack));
  }

  void TearDown() override {
    if (world_) world_->engine().RemoveSystem(render_.get());
    world_.reset();
    render_.reset();  // GL objects go before their context
    shell_.reset();
  }

  // A camera at the origin looking along +z, lit by ambient light only unless a scene adds one.
  void Load(const std::string& objectsJson, const std::string& cameraExtra = "") {
    RenderSettings::SetAmbient(Color(1.0f));
    world_->Load(R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "backgroundColor": [0, 0, 0, 1]})" +
                 cameraExtra + "]}, " + objectsJson + "]}");
  }

  ImagePixels Shot() {
    world_->Frames(1);
    ImagePixels image;
    EXPECT_TRUE(render_->Capture(image));
    EXPECT_EQ(image.width, kSize);
    EXPECT_EQ(image.height, kSize);
    return image;
  }

  static Color At(const ImagePixels& image, int x, int y) {
    EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << x << ", " << y;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color(-1.0f);
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return Color(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) / 255.0f;
  }
  // The pixel where a world point shows.
  static Color AtWorld(const ImagePixels& image, Vec3 world) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return At(image, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  std::unique_ptr<PlatformShell> shell_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<TestWorld> world_;
};

void ExpectColour(const Color& got, const Color& want, float tolerance = 3.0f / 255.0f) {
  EXPECT_NEAR(got.r, want.r, tolerance) << "red";
  EXPECT_NEAR(got.g, want.g, tolerance) << "green";
  EXPECT_NEAR(got.b, want.b, tolerance) << "blue";
}

float Brightness(const Color& c) { return c.r + c.g + c.b; }

TEST_P(Screenshot, FogReachesItsColourPastItsEnd) {
  Load(
      R"({"name": "Fog", "components": [{"type": "FogSettings", "fog": true, "fogColor": [0.2, 0.8, 0.3, 1],
                                           "fogStart": 5, "fogEnd": 20}]},
          {"name": "Near", "position": [-1, 0, 4], "components": [{"type": "MeshRenderer", "material": "mat:materials/white.json"}]},
          {"name": "Middle", "position": [0, 0, 12.5], "scale": [2, 2, 0.1], "components": [{"type": "MeshRenderer", "material": "mat:materials/white.json"}]},
          {"name": "Far", "position": [15, 0, 40], "scale": [12, 12, 12], "components": [{"type": "MeshRenderer", "material": "mat:materials/white.json"}]})");
  const ImagePixels image = Shot();
  ExpectColour(AtWorld(image, {15, 0, 34}), {0.2f, 0.8f, 0.3f, 1});  // past the end: all fog
  ExpectColour(AtWorld(image, {-1, 0, 3.5f}),
               {0.95f, 0.95f, 0.95f, 1});               // before the start: its own
  const Color middle = AtWorld(image, {0, 0, 12.45f});  // half way: a blend
  EXPECT_GT(middle.r, 0.45f);
  EXPECT_LT(middle.r, 0.7f);
}

TEST_P(Screenshot, TheSkyGradientPaintsItsTopAndBottomColours) {
  Load(R"({"name": "Nothing"})",
       R"(, {"type": "SkyGradient", "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]]})");
  const ImagePixels image = Shot();
  ExpectColour(At(image, kSize / 2, 0), {1, 0, 0, 1}, 0.03f);
  ExpectColour(At(image, kSize / 2, kSize / 2), {0, 1, 0, 1}, 0.03f);
  ExpectColour(At(image, kSize / 2, kSize - 1), {0, 0, 1, 1}, 0.03f);
  ExpectColour(At(image, 3, kSize / 4), {0.5f, 0.5f, 0, 1}, 0.03f);
}

TEST_P(Screenshot, AFaceTurnedToTheLightIsBrighterThanOneTurnedFromIt) {
  Load(R"({"name": "Sun", "rotation": [0, 90, 0], "components": [
             {"type": "DirectionalLight", "color": [1, 1, 1, 1], "intensity": 1, "ambient": [0.2, 0.2, 0.2, 1]}]},
          {"name": "Block", "position": [0, 0, 3], "rotation": [0, 45, 0],
           "components": [{"type": "MeshRenderer", "material": "mat:materials/white.json"}]})");
  const ImagePixels image = Shot();
  // The light travels along +x: the face on the left (facing -x and the camera) is lit, the
  // one on the right only by ambient light.
  const Color lit = AtWorld(image, {-0.3f, 0, 3}), dark = AtWorld(image, {0.3f, 0, 3});
  EXPECT_GT(Brightness(lit), Brightness(dark) + 0.6f);
  ExpectColour(dark, {0.19f, 0.19f, 0.19f, 1}, 0.02f);    // ambient x the white material
  ExpectColour(AtWorld(image, {0, 1, 3}), {0, 0, 0, 1});  // above it: the background
}

TEST_P(Screenshot, ATransparentObjectShowsWhatIsBehindIt) {
  // The panel comes first in the file: the transparent pass still draws it after the block.
  Load(R"({"name": "Panel", "position": [0.5, 0, 3], "scale": [1, 2, 1],
           "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "mat:test/half-blue"}]},
          {"name": "Block", "position": [0, 0, 6], "scale": [2, 2, 2],
           "components": [{"type": "MeshRenderer", "material": "mat:materials/red.json"}]})");
  const ImagePixels image = Shot();
  const Color over = AtWorld(image, {0.2f, 0, 3});    // the panel over the block
  const Color block = AtWorld(image, {-0.5f, 0, 6});  // the block alone
  const Color air = AtWorld(image, {0.8f, 0.8f, 3});  // the panel over the background
  EXPECT_NEAR(over.r, block.r * 0.5f, 0.03f);
  EXPECT_NEAR(over.b, 0.5f + block.b * 0.5f, 0.03f);
  ExpectColour(air, {0, 0, 0.5f, 1}, 0.03f);
  ExpectColour(block, {0.9f, 0.22f, 0.18f, 1}, 0.02f);
}

TEST_P(Screenshot, AColourChangeShowsOnEveryObjectSharingTheMaterial) {
  Load(
      R"({"name": "Left", "position": [-1, 0, 5], "components": [{"type": "MeshRenderer", "material": "mat:materials/blue.json"}]},
          {"name": "Right", "position": [1, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "mat:materials/blue.json"}]},
          {"name": "Other", "position": [0, 1.5, 5], "components": [{"type": "MeshRenderer", "material": "mat:materials/yellow.json"}]})");
  ImagePixels image = Shot();
  ExpectColour(AtWorld(image, {-1, 0, 4.5f}), {0.2f, 0.45f, 0.9f, 1});
  ExpectColour(AtWorld(image, {1, 0, 4.5f}), {0.2f, 0.45f, 0.9f, 1}, 0.02f);

  GameObject::Find("Left")->GetComponent<MeshRenderer>()->material()->SetColor({1, 0.5f, 0, 1});
  image = Shot();
  ExpectColour(AtWorld(image, {-1, 0, 4.5f}), {1, 0.5f, 0, 1});
  ExpectColour(AtWorld(image, {1, 0, 4.5f}), {1, 0.5f, 0, 1}, 0.02f);
  ExpectColour(AtWorld(image, {0, 1.5f, 4.5f}), {0.98f, 0.8f, 0.2f, 1});  // not its material
}

// Many objects of one mesh and material are one instanced batch of more triangles than the
// renderer submits at once: every object shows, each where it stands.
TEST_P(Screenshot, EveryObjectOfABigBatchIsDrawn) {
  constexpr int kColumns = 8, kRows = 6;  // 48 spheres of 768 triangles
  std::string objects;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      objects += std::string(objects.empty() ? "" : ", ") + R"({"name": "Ball", "position": [)" +
                 std::to_string(column - (kColumns - 1) / 2.0f) + ", " +
                 std::to_string(row - (kRows - 1) / 2.0f) + R"(, 9], "scale": [0.6, 0.6, 0.6],
                   "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                   "material": "mat:materials/white.json"}]})";
  Load(objects);
  const ImagePixels image = Shot();
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      SCOPED_TRACE("ball " + std::to_string(row * kColumns + column));
      ExpectColour(AtWorld(image, {column - (kColumns - 1) / 2.0f, row - (kRows - 1) / 2.0f, 9}),
                   {0.95f, 0.95f, 0.95f, 1});
    }
}

TEST_P(Screenshot, TheTextureOffsetMovesTheTexture) {
  Load(R"({"name": "Belt", "position": [0, 0, 0.8], "components": [
             {"type": "MeshRenderer", "mesh": "Quad", "material": "mat:test/half-black"}]})");
  Material* belt = GameObject::Find("Belt")->GetComponent<MeshRenderer>()->material();
  ImagePixels image = Shot();
  const int left = kSize / 5, right = kSize - kSize / 5;
  ExpectColour(At(image, left, kSize / 2), {0, 0, 0, 1}, 0.02f);
  ExpectColour(At(image, right, kSize / 2), {1, 1, 1, 1}, 0.02f);

  belt->SetTextureOffset({0.5f, 0.0f});  // half a texture over: the halves swap
  image = Shot();
  ExpectColour(At(image, left, kSize / 2), {1, 1, 1, 1}, 0.02f);
  ExpectColour(At(image, right, kSize / 2), {0, 0, 0, 1}, 0.02f);
}

TEST_P(Screenshot, TheInterfaceIsDrawnOverTheScene) {
  Load(R"({"name": "Block", "position": [0, 0, 3], "scale": [3, 3, 1],
           "components": [{"type": "MeshRenderer", "material": "mat:materials/red.json"}]})");
  UiDrawList::AddRect(0, {0, 0}, {kSize / 2.0f, kSize / 2.0f}, {0, 0}, {1, 1}, {1, 1, 0, 1});
  const ImagePixels image = Shot();
  ExpectColour(At(image, kSize / 4, kSize / 4), {1, 1, 0, 1});
  ExpectColour(At(image, kSize * 3 / 4, kSize * 3 / 4), {0.9f, 0.22f, 0.18f, 1});
}

TEST_P(Screenshot, ParticlesAndWorldTextAreDrawn) {
  Load(
      R"({"name": "Sparks", "position": [-0.6, 0, 3], "components": [{"type": "ParticleSystem", "playOnAwake": false,
             "startSpeed": 0, "startLifetime": 10, "startSize": 0.8, "endSize": 0.8, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}]},
          {"name": "Label", "position": [0.6, 0, 3], "components": [{"type": "WorldText", "text": "II", "size": 1.2}]})");
  GameObject::Find("Sparks")->GetComponent<ParticleSystem>()->Emit(1);
  const ImagePixels image = Shot();
  EXPECT_GT(AtWorld(image, {-0.6f, 0, 3}).g, 0.9f);  // the particle's middle
  if (!Font::Default()) GTEST_SKIP() << "the default font (fonts-dejavu-core) is not installed";
  const Vec3 centre = Camera::main()->WorldToScreenPoint({0.6f, 0, 3});
  int white = 0;
  for (int y = static_cast<int>(centre.y) - 8; y <= static_cast<int>(centre.y) + 8; ++y)
    for (int x = static_cast<int>(centre.x) - 12; x <= static_cast<int>(centre.x) + 12; ++x)
      if (Brightness(At(image, x, y)) > 2.7f) ++white;
  EXPECT_GT(white, 20);
}

INSTANTIATE_TEST_SUITE_P(Contexts, Screenshot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OpenGlEs3" : "OpenGl33Core");
                         });

}  // namespace
}  // namespace engine::test
