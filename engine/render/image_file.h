#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// RGBA8 pixels, row 0 at the top.
struct ImagePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Reads a PNG (or another format stb_image knows) from the assets folder; false with `error`
/// naming the file when it is missing, outside the assets folder or not an image.
bool LoadImageAsset(const std::string& assetPath, ImagePixels& out, std::string& error);
/// Decodes the bytes of an image file; false with `error` naming `assetPath` when they are not
/// an image.
bool DecodeImage(const std::string& bytes, const std::string& assetPath, ImagePixels& out,
                 std::string& error);
/// Writes pixels as a PNG file; false when it cannot be written.
bool WritePng(const std::string& path, const ImagePixels& image);

}  // namespace engine
