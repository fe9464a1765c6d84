// Textures drawn on demand: nothing is drawn until the pixels are read, then once; new pixels
// given first replace the drawing. Rectangles join an earlier batch of their texture only where
// nothing drawn between covers them.
#include "engine/render/ui_draw.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace engine::test {
namespace {

TEST(UiDrawList, ATextureOnDemandIsDrawnOnceWhenItsPixelsAreRead) {
  TestWorld world;
  int draws = 0;
  // The buffer holds 3 x 2 pixels of 4 bytes, 24 in all. Writing the first and the last byte,
  // index 23, shows that the whole of it is kept.
  const TextureId id = UiDrawList::CreateTextureOnDemand(3, 2, [&](uint8_t* rgba) {
    ++draws;
    EXPECT_EQ(rgba[0], 0) << "drawn on cleared pixels";
    rgba[0] = 200;
    rgba[3 * 2 * 4 - 1] = 100;
  });
  // Taken before the drawing has run, so the comparison at the end also covers the first read, the
  // one that draws.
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
  // The size pointers may be null, and a second read gives the stored pixels without calling back.
  UiDrawList::TexturePixels(id, nullptr, nullptr);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(UiDrawList::TextureVersion(id), version) << "reading is not a change";
}

TEST(UiDrawList, PixelsGivenBeforeTheFirstReadReplaceTheDrawing) {
  TestWorld world;
  bool drawn = false;
  const TextureId id = UiDrawList::CreateTextureOnDemand(1, 1, [&](uint8_t*) { drawn = true; });
  const uint8_t red[4] = {255, 0, 0, 255};
  // The update cancels the waiting callback, so the read that follows finds pixels and has no
  // reason to draw.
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

// Each case adds rectangles of 10 x 10 pixels at the given left edges (all at the top), and
// says which batches they end in: each batch's texture and its rectangles in order.
struct BatchCase {
  const char* what;
  std::vector<std::pair<TextureId, float>> rects;  // texture, left edge
  std::vector<std::pair<TextureId, std::vector<int>>> batches;
};

TEST(UiDrawList, RectanglesJoinAnEarlierBatchOfTheirTextureOnlyWhereNothingBetweenCoversThem) {
  const BatchCase cases[] = {
      {"the same texture twice", {{1, 0}, {1, 20}}, {{1, {0, 1}}}},
      {"apart from what came between", {{1, 0}, {2, 20}, {1, 40}}, {{1, {0, 2}}, {2, {1}}}},
      {"over what came between", {{1, 0}, {2, 20}, {1, 25}}, {{1, {0}}, {2, {1}}, {1, {2}}}},
      {"touching what came between", {{1, 0}, {2, 20}, {1, 30}}, {{1, {0}}, {2, {1}}, {1, {2}}}},
      {"over one that joined an earlier batch",
       {{3, 100}, {1, 0}, {2, 20}, {1, 40}, {3, 45}},
       {{3, {0}}, {1, {1, 3}}, {2, {2}}, {3, {4}}}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    for (const auto& [texture, left] : c.rects)
      UiDrawList::AddRect(texture, {left, 0}, {left + 10, 10}, {0, 0}, {1, 1}, Color(1.0f));
    const std::vector<UiBatch>& batches = UiDrawList::batches();
    ASSERT_EQ(batches.size(), c.batches.size());
    for (size_t i = 0; i < batches.size(); ++i) {
      EXPECT_EQ(batches[i].texture, c.batches[i].first) << "batch " << i;
      std::vector<int> rects;  // a rectangle's six corners, by its left edge
      for (size_t v = 0; v < batches[i].vertices.size(); v += 6)
        for (size_t r = 0; r < c.rects.size(); ++r)
          if (batches[i].vertices[v].position.x == c.rects[r].second)
            rects.push_back(static_cast<int>(r));
      EXPECT_EQ(rects, c.batches[i].second) << "batch " << i;
    }
  }
}

}  // namespace
}  // namespace engine::test
