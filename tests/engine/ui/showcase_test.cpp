// The interface sample scene: it loads headless, draws, and its button plays its sound.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_module.h"
#include "engine/data/assets.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class ShowcaseTest : public UiTest {
 protected:
  void SetUp() override {
    // The audio types are registered and the module started before the scene is loaded, since its
    // button plays a sound.
    audio->RegisterTypes();
    RunOptions options;
    options.headless = true;
    ASSERT_TRUE(audio->Start(world.engine(), options));
    // The list of played sounds is static and outlives a test, so it is emptied here; the exact
    // counts below depend on that.
    Audio::ClearPlayed();
    std::string text, error;
    ASSERT_TRUE(Assets::ReadFile("samples/ui_showcase.json", text, error)) << error;
    world.Load(text);
  }
  void TearDown() override { audio->Stop(world.engine()); }
  std::unique_ptr<EngineModule> audio = CreateAudioModule();
};

TEST_F(ShowcaseTest, DrawsEveryElement) {
  world.Frames(1);
  UiDrawList::Clear();
  UiSystem::DrawInterface();
  size_t triangles = 0;
  // Three vertices make a triangle, and the sum runs over batches because the interface may be
  // split among several.
  for (const UiBatch& b : UiDrawList::batches()) triangles += b.vertices.size() / 3;
  EXPECT_GT(triangles, 100u) << "images, gauges and the glyphs of every label";
  const Image* gauge = GameObject::Find("Heat Gauge")->GetComponent<Image>();
  EXPECT_EQ(gauge->fillMethod(), FillMethod::Radial360);
  EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.65f);
  EXPECT_NE(gauge->sprite(), nullptr);
}

TEST_F(ShowcaseTest, ButtonPlaysItsSound) {
  const Vec2 onButton{270, 480 + 130};  // 260 canvas units below the centre
  EXPECT_TRUE(EventSystem::ButtonAt(onButton) != nullptr);
  Click(onButton);
  ASSERT_EQ(Audio::Played().size(), 1u);
  EXPECT_EQ(Audio::Played()[0].object, "Play Button");
  // The list keeps the earlier sound, so a count that stays at 1 means that this click added
  // nothing.
  Click({270, 300});  // on the gauges' panel: no button
  EXPECT_EQ(Audio::Played().size(), 1u);
}

}  // namespace
}  // namespace engine::test
