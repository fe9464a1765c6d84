#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/data/assets.h"
#include "engine/render/ui_draw.h"

namespace engine {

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
  ImagePixels image;
  if (!Assets::ReadFile(assetPath, bytes, error) || !DecodeImage(bytes, assetPath, image, error))
    return 0;
  width = image.width;
  height = image.height;
  return UiDrawList::CreateTextureOnDemand(
      width, height, [bytes = std::move(bytes), assetPath, width, height](uint8_t* rgba) {
        ImagePixels again;
        std::string unused;
        if (DecodeImage(bytes, assetPath, again, unused) && again.width == width &&
            again.height == height)
          std::copy(again.rgba.begin(), again.rgba.end(), rgba);
      });
}

bool WritePng(const std::string& path, const ImagePixels& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

}  // namespace engine
