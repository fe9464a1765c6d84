#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/render/ui_draw.h"

namespace engine {

/// How a surface looks: a colour multiplying an optional texture, the texture's offset (its
/// scroll, in texture widths) and whether it is see-through. A material is a shared asset
/// ("mat:materials/NAME.json"): every renderer that uses it shows a change at once.
///
/// File: {"color": [r, g, b, a], "texture": "textures/x.png", "textureOffset": [u, v],
///        "textureScale": [u, v], "transparent": false}; every key is optional.
class Material : public Asset {
 public:
  Material() = default;
  explicit Material(Color color, bool transparent = false)
      : color_(color), transparent_(transparent) {}

  /// Reads a material description; false with `error` naming the file and the key.
  static std::unique_ptr<Material> FromJson(const std::string& text, const std::string& label,
                                            std::string& error);

  Color color() const { return color_; }
  void SetColor(const Color& color);
  /// Offset added to texture coordinates, in texture widths (the texture repeats).
  Vec2 textureOffset() const { return textureOffset_; }
  void SetTextureOffset(const Vec2& offset);
  /// Repeats of the texture across the surface.
  Vec2 textureScale() const { return textureScale_; }
  void SetTextureScale(const Vec2& scale);
  /// The texture (UiDrawList's texture ids; 0 is plain white).
  TextureId texture() const { return texture_; }
  void SetTexture(TextureId texture);
  /// Drawn in the transparent pass (after opaque objects, back to front, blended by alpha).
  bool transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  /// Grows with every change (the renderer and tests watch it).
  uint64_t version() const { return version_; }

 private:
  Color color_{1.0f};
  Vec2 textureOffset_{0.0f};
  Vec2 textureScale_{1.0f};
  TextureId texture_ = 0;
  bool transparent_ = false;
  uint64_t version_ = 1;
};

template <>
struct AssetTraits<Material> {
  static constexpr const char* kPrefix = "mat";
  static std::unique_ptr<Material> Load(const std::string& spec, std::string& error);
};

}  // namespace engine
