// Textures drawn on demand: nothing is drawn until the pixels are read, then once; new pixels
// given first replace the drawing.
#include "engine/render/ui_draw.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace engine::test {
namespace {

TEST(UiDrawList, ATextureOnDemandIsDrawnOnceWhenItsPixelsAreRead) {
  TestWorld world;
  int draws = 0;
  const TextureId id = UiDrawList::CreateTextureOnDemand(3, 2, [&](uint8_t* rgba) {
    ++draws;
    EXPECT_EQ(rgba[0], 0) << "drawn on cleared pixels";
    rgba[0] = 200;
    rgba[3 * 2 * 4 - 1] = 100;
  });
  const uint64_t version = UiDrawList::TextureVersion(id);
  EXPECT_EQ(draws, 0);

  int w = 0, h = 0;
  const std::vector<uint8_t>* pixels = UiDrawList::TexturePixels(id, &w, &h);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  ASSERT_EQ(pixels->size(), 24u);
  EXPECT_EQ((*pixels)[0], 200);
  EXPECT_EQ((*pixels)[23], 100);
  UiDrawList::TexturePixels(id, nullptr, nullptr);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(UiDrawList::TextureVersion(id), version) << "reading is not a change";
}

TEST(UiDrawList, PixelsGivenBeforeTheFirstReadReplaceTheDrawing) {
  TestWorld world;
  bool drawn = false;
  const TextureId id = UiDrawList::CreateTextureOnDemand(1, 1, [&](uint8_t*) { drawn = true; });
  const uint8_t red[4] = {255, 0, 0, 255};
  UiDrawList::UpdateTexture(id, 1, 1, red);
  const std::vector<uint8_t>* pixels = UiDrawList::TexturePixels(id, nullptr, nullptr);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(*pixels, std::vector<uint8_t>(red, red + 4));
}

// Once the GPU holds a texture its pixels are freed; a texture made on demand draws them again
// when they are read again (a lost GL context uploads everything anew), one made from given
// pixels keeps them, as nothing could make them again.
TEST(UiDrawList, ReleasedPixelsAreDrawnAgainAndGivenPixelsAreKept) {
  TestWorld world;
  int draws = 0;
  const TextureId drawn = UiDrawList::CreateTextureOnDemand(1, 1, [&](uint8_t* rgba) {
    ++draws;
    rgba[0] = 7;
  });
  const uint8_t red[4] = {255, 0, 0, 255};
  const TextureId given = UiDrawList::CreateTexture(1, 1, red);
  UiDrawList::TexturePixels(drawn, nullptr, nullptr);
  const uint64_t version = UiDrawList::TextureVersion(drawn);
  UiDrawList::ReleasePixels(drawn);
  UiDrawList::ReleasePixels(given);
  EXPECT_EQ(UiDrawList::TextureVersion(drawn), version) << "the same picture, not a change";
  const std::vector<uint8_t>* again = UiDrawList::TexturePixels(drawn, nullptr, nullptr);
  EXPECT_EQ(draws, 2);
  ASSERT_EQ(again->size(), 4u);
  EXPECT_EQ((*again)[0], 7);
  EXPECT_EQ(*UiDrawList::TexturePixels(given, nullptr, nullptr),
            std::vector<uint8_t>(red, red + 4));
}

// A texture whose drawing changed (a font's atlas given new glyphs) is drawn anew when next
// read, and its version tells the GL back end to upload it again.
TEST(UiDrawList, ARedrawnTextureIsDrawnAgainWithANewVersion) {
  TestWorld world;
  uint8_t shade = 10;
  const TextureId id =
      UiDrawList::CreateTextureOnDemand(1, 1, [&](uint8_t* rgba) { rgba[0] = shade; });
  EXPECT_EQ((*UiDrawList::TexturePixels(id, nullptr, nullptr))[0], 10);
  const uint64_t version = UiDrawList::TextureVersion(id);
  shade = 20;
  UiDrawList::RedrawTexture(id);
  EXPECT_GT(UiDrawList::TextureVersion(id), version);
  EXPECT_EQ((*UiDrawList::TexturePixels(id, nullptr, nullptr))[0], 20);
}

}  // namespace
}  // namespace engine::test
