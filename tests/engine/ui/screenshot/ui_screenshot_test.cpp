// The interface drawn by the OpenGL renderer into a real window (run under xvfb-run): fills
// cover the part of their rectangle that they should, and colour tags colour their glyphs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/platform/platform_shell.h"
#include "engine/render/image_file.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

class UiScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    WindowOptions window;
    window.title = "Overheat interface test";
    window.vsync = false;
    std::string error;
    shell = CreateSdlShell(window, error);
    if (!shell)
      GTEST_SKIP() << "no display for the screenshot test (run it under xvfb-run -a): " << error;
    render = std::make_unique<RenderSystem>(shell->surface());
    if (!render->Init(error)) GTEST_SKIP() << "the display's OpenGL cannot draw: " << error;
    world.engine().AddSystem(shell.get());
    world.engine().AddSystem(&ui);
    world.engine().AddSystem(render.get());
  }
  void TearDown() override {
    if (render) {
      world.engine().RemoveSystem(render.get());
      world.engine().RemoveSystem(&ui);
      world.engine().RemoveSystem(shell.get());
    }
  }

  /// Draws a black canvas holding `children` and reads the frame back.
  ImagePixels Shoot(const std::string& children) {
    world.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Black", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 1]}]}, )" +
               children + "]}]}");
    world.Frames(2);
    ImagePixels image;
    EXPECT_TRUE(render->Capture(image));
    Destroy(GameObject::Find("Canvas"));
    world.Frames(1);
    return image;
  }

  static const uint8_t* Pixel(const ImagePixels& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  }

  TestWorld world;
  std::unique_ptr<PlatformShell> shell;
  std::unique_ptr<RenderSystem> render;
  UiSystem ui;
};

// A white 400x400 image (200x200 px, window 170..370 x 380..580) filled half way.
TEST_F(UiScreenshotTest, HalfFillCoversHalfItsRectangle) {
  struct Case {
    const char* what;
    const char* fill;
    int litLeft, litRight, litTop, litBottom;  // which halves should be lit (1) or dark (0)
  };
  const Case cases[] = {
      {"horizontal from the left", R"("fillMethod": 0, "fillOrigin": 0)", 1, 0, 1, 1},
      {"horizontal from the right", R"("fillMethod": 0, "fillOrigin": 1)", 0, 1, 1, 1},
      {"vertical from the bottom", R"("fillMethod": 1, "fillOrigin": 0)", 1, 1, 0, 1},
      {"radial from the top, clockwise", R"("fillMethod": 2, "fillOrigin": 2)", 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImagePixels image = Shoot(std::string(R"({"name": "Filled", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "fillAmount": 0.5, )") +
                                    c.fill + "}]}");
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    int lit = 0, total = 0;
    for (int y = 382; y < 578; ++y)
      for (int x = 172; x < 368; ++x) {
        const bool white = Pixel(image, x, y)[0] > 128;
        lit += white ? 1 : 0;
        ++total;
        const bool left = x < 270, top = y < 480;
        if ((x < 266 || x > 274) && (y < 476 || y > 484)) {
          // Away from the cut, each quarter is lit exactly when both of its halves are.
          const bool want = (left ? c.litLeft : c.litRight) && (top ? c.litTop : c.litBottom);
          if (white != want) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << (white ? "lit" : "dark");
            return;
          }
        }
      }
    EXPECT_NEAR(static_cast<double>(lit) / total, 0.5, 0.02);
    EXPECT_EQ(Pixel(image, 100, 100)[0], 0) << "outside the image stays black";
  }
}

TEST_F(UiScreenshotTest, TextLabelDrawsItsColourTags) {
  const ImagePixels image = Shoot(R"({"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 300]},
      {"type": "TextLabel", "fontSize": 160, "color": [0, 0, 1, 1],
       "text": "<color=red>HH</color>HH<color=#00FF00>HH</color>"}]})");
  // Count strongly red, blue and green pixels in the left, middle and right thirds of the line.
  int counts[3][3] = {};
  for (int y = 405; y < 555; ++y)
    for (int x = 20; x < 520; ++x) {
      const uint8_t* p = Pixel(image, x, y);
      const int third = x < 180 ? 0 : x < 360 ? 1 : 2;
      for (int channel = 0; channel < 3; ++channel) {
        const int others = p[(channel + 1) % 3] + p[(channel + 2) % 3];
        if (p[channel] > 200 && others < 60) ++counts[third][channel];
      }
    }
  EXPECT_GT(counts[0][0], 200) << "red on the left";
  EXPECT_GT(counts[1][2], 200) << "the label's own blue in the middle";
  EXPECT_GT(counts[2][1], 200) << "green on the right";
  EXPECT_EQ(counts[0][1] + counts[0][2], 0) << "nothing but red on the left";
  EXPECT_EQ(counts[2][0] + counts[2][2], 0) << "nothing but green on the right";
}

TEST_F(UiScreenshotTest, ShowcaseSampleDraws) {
  std::unique_ptr<EngineModule> audio = CreateAudioModule();  // the sample's button plays a sound
  audio->RegisterTypes();
  RunOptions options;
  options.headless = true;
  ASSERT_TRUE(audio->Start(world.engine(), options));
  std::string text, error;
  ASSERT_TRUE(Assets::ReadFile("samples/ui_showcase.json", text, error)) << error;
  world.Load(text);
  world.Frames(2);
  ImagePixels image;
  ASSERT_TRUE(render->Capture(image));
  const std::string out = world.tempDir() + "/ui_showcase.png";
  EXPECT_TRUE(WritePng(out, image));
  // The background's dark blue at a corner, the button's blue at its centre.
  const uint8_t* corner = Pixel(image, 5, 950);
  EXPECT_LT(corner[0], 60);
  EXPECT_GT(corner[2], corner[0]);
  const uint8_t* button = Pixel(image, 400, 610);
  EXPECT_GT(button[2], 200);
  EXPECT_LT(button[0], 120);
  audio->Stop(world.engine());
}

}  // namespace
}  // namespace engine::test
