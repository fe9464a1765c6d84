#pragma once
// A frame the program drew, read back from its PNG screenshot as 8-bit RGB pixels.
#include <stb/stb_image.h>

#include <functional>
#include <string>

namespace engine::test {

struct Rgb {
  int r, g, b;
};
using PixelTest = std::function<bool(const Rgb&)>;

class Frame {
 public:
  Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() { stbi_image_free(pixels_); }
  bool Load(const std::string& path) {
    stbi_image_free(pixels_);
    pixels_ = stbi_load(path.c_str(), &width_, &height_, nullptr, 3);
    return pixels_ != nullptr;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const {
    const unsigned char* p = pixels_ + 3 * (y * width_ + x);
    return {p[0], p[1], p[2]};
  }
  /// Pixels passing `test` in the rectangle [x0, x1) x [y0, y1), y down from the top.
  int Count(int x0, int y0, int x1, int y1, const PixelTest& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y));
    return n;
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::test
