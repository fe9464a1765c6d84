#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ui_draw.h"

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
/// Makes an interface texture (UiDrawList) of an image in the assets folder. It is checked now,
/// so that a broken file is a load error (a PNG by its chunks' checksums, anything else by
/// decoding it), and its pixels are made from the file's bytes whenever they are read: they are
/// kept only while a picture is shown and not yet on the GPU.
/// 0 with `error` as LoadImageAsset; `width` and `height` are the image's size.
TextureId CreateImageTexture(const std::string& assetPath, int& width, int& height,
                             std::string& error);
/// The checksum of a PNG chunk (its type and data), as zlib's CRC-32.
uint32_t Crc32(const unsigned char* data, size_t size);
/// Writes pixels as a PNG file; false when it cannot be written.
bool WritePng(const std::string& path, const ImagePixels& image);

}  // namespace engine
