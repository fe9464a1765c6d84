// A texture's smaller levels: sizes down to 1 x 1 (odd and one-pixel sides too), and each pixel
// the rounded average of those above it.
#include "engine/render/internal/mip_level.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// RGBA pixels whose channel c of pixel (x, y) is `value(x, y) + c`.
template <class Value>
std::vector<uint8_t> Pixels(int width, int height, Value value) {
  std::vector<uint8_t> p;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) p.push_back(static_cast<uint8_t>(value(x, y) + c));
  return p;
}

TEST(MipLevel, EachPixelIsTheRoundedAverageOfTheFourAboveIt) {
  // 2 x 2 blocks: (0, 10, 20, 31) averages to 15.25 -> 15; (1, 2, 2, 2) to 1.75 -> 2.
  const int values[4][4] = {{0, 10, 1, 2}, {20, 31, 2, 2}, {100, 100, 9, 9}, {100, 100, 9, 10}};
  const std::vector<uint8_t> above = Pixels(4, 4, [&](int x, int y) { return values[y][x]; });
  int width = 4, height = 4;
  std::vector<uint8_t> below;
  NextMipLevel(above, width, height, below);
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 2);
  ASSERT_EQ(below.size(), 16u);
  const int expected[4] = {15, 2, 100, 9};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(below[i * 4], expected[i]) << "pixel " << i;
    EXPECT_EQ(below[i * 4 + 3], expected[i] + 3) << "alpha of pixel " << i;
  }
}

TEST(MipLevel, OddAndThinTexturesShrinkToOnePixel) {
  struct Case {
    int width, height, nextWidth, nextHeight, levels;
  };
  const Case cases[] = {
      {240, 240, 120, 120, 7}, {15, 7, 7, 3, 3}, {1, 64, 1, 32, 6},
      {64, 8, 32, 4, 6},       {3, 1, 1, 1, 1},
  };
  for (const Case& k : cases) {
    int width = k.width, height = k.height;
    std::vector<uint8_t> above = Pixels(width, height, [](int, int) { return 200; }), below;
    NextMipLevel(above, width, height, below);
    EXPECT_EQ(width, k.nextWidth) << k.width << " x " << k.height;
    EXPECT_EQ(height, k.nextHeight) << k.width << " x " << k.height;
    int levels = 1;
    for (; width > 1 || height > 1; ++levels) {
      above.swap(below);
      NextMipLevel(above, width, height, below);
    }
    EXPECT_EQ(levels, k.levels) << k.width << " x " << k.height;
    ASSERT_EQ(below.size(), 4u);
    EXPECT_EQ(below[0], 200) << "a flat colour stays flat";
  }
}

TEST(MipLevel, AOnePixelSideCountsTwiceAndAnOddSidesLastPixelIsLeftOut) {
  int width = 1, height = 2;
  std::vector<uint8_t> below;
  NextMipLevel(Pixels(1, 2, [](int, int y) { return 10 + 20 * y; }), width, height, below);
  EXPECT_EQ(below[0], 20);  // (10 + 10 + 30 + 30) / 4

  width = 3;
  height = 1;
  NextMipLevel(Pixels(3, 1, [](int x, int) { return x * 40; }), width, height, below);
  EXPECT_EQ(below[0], 20);  // (0 + 40 + 0 + 40) / 4: the third pixel is not in it
}

}  // namespace
}  // namespace engine::test
