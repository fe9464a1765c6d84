/*
 * Reads image files into RGBA8 pixels, makes interface textures of them and writes pixels out as
 * PNG. The loading paths share one decoder, which asks stb_image for four channels whatever the
 * file holds. Texture creation only has to learn the size and that the bytes are good; the bytes
 * then move into a callback that decodes them again each time it is called.
 */
#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>

#include "engine/core/debug.h"
#include "engine/data/assets.h"
#include "engine/render/ui_draw.h"

namespace engine {
namespace {

uint32_t BigEndian(const unsigned char* p) {
  // The casts come before the shifts because a byte of 0x80 or more moved up 24 bits does not fit
  // a signed int. The bytes 00 00 01 02 give 258.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// True when `bytes` are a whole PNG file: its signature, then chunks whose checksums hold, up to
// its closing chunk. A file cut short or with a changed byte fails; reading this is a small part
// of decoding the picture.
bool IsWholePng(const std::string& bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, data)) return false;
  size_t at = 8;
  // A chunk is at least 12 bytes: length, type and checksum, four each. `at` stays within the
  // size, so the subtraction cannot wrap.
  while (bytes.size() - at >= 12) {
    const size_t length = BigEndian(data + at);
    // Compared with what is left, not added to `at`, so that a huge length cannot overflow the
    // sum.
    if (length > bytes.size() - at - 12) return false;
    // The checksum covers the type and the data but not the length field, hence the start at 4 and
    // the 4 extra bytes.
    if (Crc32(data + at + 4, length + 4) != BigEndian(data + at + 8 + length)) return false;
    if (std::equal(data + at + 4, data + at + 8, "IEND")) return true;
    at += length + 12;
  }
  return false;
}
}  // namespace

uint32_t Crc32(const unsigned char* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Starting from all ones and inverting at the end is part of CRC-32; an empty input gives 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool LoadImageAsset(const std::string& assetPath, ImagePixels& out, std::string& error) {
  std::string bytes;
  return Assets::ReadFile(assetPath, bytes, error) && DecodeImage(bytes, assetPath, out, error);
}

bool DecodeImage(const std::string& bytes, const std::string& assetPath, ImagePixels& out,
                 std::string& error) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    error = "the image \"" + assetPath + "\" cannot be read: " + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

TextureId CreateImageTexture(const std::string& assetPath, int& width, int& height,
                             std::string& error) {
  std::string bytes;
  if (!Assets::ReadFile(assetPath, bytes, error)) return 0;
  // A whole PNG is measured by its header and decoded when it is first shown; anything else is
  // decoded now, as only that shows whether it is a picture.
  int channels = 0;
  // The header is only trusted after the checksums held; if it cannot be read either, the decode
  // below sets the size.
  const bool measured =
      IsWholePng(bytes) &&
      stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels);
  if (!measured) {
    ImagePixels image;
    if (!DecodeImage(bytes, assetPath, image, error)) return 0;
    width = image.width;
    height = image.height;
  }
  // The size is captured by value and compared again before copying, as the copy writes width x
  // height x 4 bytes into `rgba`. When decoding fails, `rgba` is left as it came.
  return UiDrawList::CreateTextureOnDemand(
      width, height, [bytes = std::move(bytes), assetPath, width, height](uint8_t* rgba) {
        ImagePixels again;
        std::string why;
        if (!DecodeImage(bytes, assetPath, again, why))
          Debug::Warn("render", why);
        else if (again.width == width && again.height == height)
          std::copy(again.rgba.begin(), again.rgba.end(), rgba);
      });
}

bool WritePng(const std::string& path, const ImagePixels& image) {
  // Beyond this check, `rgba` must hold width x height x 4 bytes, as rows are read without gaps.
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

}  // namespace engine
