#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/render/image_file.h"
#include "engine/render/ui_draw.h"

namespace engine {

/// A picture drawn by interface images and sprite drawers: a part of a texture and its size in
/// pixels. Loaded as "sprite:sprites/x.png" (an image file under the assets folder) or
/// "sprite:icon/NAME" (a FontAwesome icon, white on transparent, so a colour tints it; NAME is one
/// of IconNames(), e.g. volume-up, volume-off, mobile, gear, star, lock, check, dollar).
/// An image may have a file beside it, "x.png.json", {"border": [left, bottom, right, top]}:
/// the pixels at its edges that a sliced image keeps unstretched (rounded corners).
class Sprite : public Asset {
 public:
  Sprite(TextureId texture, Vec2 uvMin, Vec2 uvMax, Vec2 size)
      : texture_(texture), uvMin_(uvMin), uvMax_(uvMax), size_(size) {}
  /// A sprite showing the whole of `image`, in a new texture.
  static std::unique_ptr<Sprite> FromPixels(const ImagePixels& image);
  /// A FontAwesome icon `pixelSize` pixels high in a new texture, drawn when its pixels are first
  /// read; null with `error` when the name is unknown or the icon font is not installed.
  static std::unique_ptr<Sprite> FromIcon(const std::string& name, int pixelSize,
                                          std::string& error);

  TextureId texture() const { return texture_; }
  /// The sprite's part of its texture, 0..1, row 0 at the top.
  Vec2 uvMin() const { return uvMin_; }
  Vec2 uvMax() const { return uvMax_; }
  /// Size in pixels.
  Vec2 size() const { return size_; }
  float width() const { return size_.x; }
  float height() const { return size_.y; }
  /// Unstretched edges in pixels: left, bottom, right, top (all 0: none).
  Vec4 border() const { return border_; }
  void SetBorder(const Vec4& border) { border_ = border; }

  /// The FontAwesome code point of an icon name, 0 for an unknown name.
  static uint32_t IconCodePoint(const std::string& name);
  /// Every icon name known, sorted.
  static std::vector<std::string> IconNames();

 private:
  TextureId texture_ = 0;
  Vec2 uvMin_{0.0f};
  Vec2 uvMax_{1.0f};
  Vec2 size_{1.0f};
  Vec4 border_{0.0f};
};

template <>
struct AssetTraits<Sprite> {
  static constexpr const char* kPrefix = "sprite";
  static std::unique_ptr<Sprite> Load(const std::string& spec, std::string& error);
};

}  // namespace engine
