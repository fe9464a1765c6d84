/*
 * Box-filters one RGBA8 image to half size, with the caller's size variables moving on to the new
 * level.
 */
#include "engine/render/internal/mip_level.h"

#include <algorithm>

namespace engine {

void NextMipLevel(const std::vector<uint8_t>& above, int& width, int& height,
                  std::vector<uint8_t>& below) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  below.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const auto at = [&](int x, int y, int c) {
    return static_cast<int>(above[(static_cast<size_t>(y) * width + x) * 4 + c]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Five pixels across give two: x = 1 reads columns 2 and 3, and column 4 is dropped.
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (int c = 0; c < 4; ++c)
        below[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(
            (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
    }
  // Set last, because `at` reads `width` by reference as the row stride of `above`.
  width = w;
  height = h;
}

}  // namespace engine
