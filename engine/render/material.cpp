/*
 * Loads materials from JSON text and applies later changes to them. A load reads the file, passes
 * each key to one reader that fills a fresh Material, and turns image paths into textures through
 * a cache kept for the run. The setters serve changes at run time and raise the version, while
 * loading writes the fields directly and leaves the version at 1.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/core/check.h"
#include "engine/core/run_state.h"
#include "engine/data/asset_object.h"
#include "engine/data/registry.h"
#include "engine/render/image_file.h"

namespace engine {
namespace {
// Materials that name the same image share its texture (made in this run's draw lists).
struct LoadedTextures {
  std::map<std::string, TextureId> byPath;
};

// An id of 0 means failure. Only successes are stored, so a path that failed is tried again the
// next time it is named.
TextureId TextureFor(const std::string& path, std::string& error) {
  std::map<std::string, TextureId>& loaded = RunState<LoadedTextures>().byPath;
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  int width = 0, height = 0;
  const TextureId id = CreateImageTexture(path, width, height, error);
  if (!id) return 0;
  loaded[path] = id;
  return id;
}
}  // namespace

void Material::SetColor(const Color& color) {
  // Checked before the assignment, because a NaN or infinite component would show in every
  // renderer that shares the material.
  ENGINE_CHECK(detail::IsFinite(color));
  color_ = color;
  ++version_;
}
void Material::SetTextureOffset(const Vec2& offset) {
  ENGINE_CHECK(detail::IsFinite(offset));
  textureOffset_ = offset;
  ++version_;
}
void Material::SetTextureScale(const Vec2& scale) {
  ENGINE_CHECK(detail::IsFinite(scale));
  textureScale_ = scale;
  ++version_;
}
void Material::SetTexture(TextureId texture) {
  texture_ = texture;
  ++version_;
}
void Material::SetTransparent(bool transparent) {
  transparent_ = transparent;
  ++version_;
}

std::unique_ptr<Material> Material::FromJson(const std::string& text, const std::string& label,
                                             std::string& error) {
  auto m = std::make_unique<Material>();
  const auto readKey = [&m](const std::string& key, const DataValue& v, LoadContext& ctx) {
    // Writes four floats starting at x, so this relies on Color keeping its components side by
    // side in memory.
    if (key == "color") return detail::ReadFloats(v, &m->color_.x, 4, true, ctx);
    if (key == "textureOffset") return detail::ReadFloats(v, &m->textureOffset_.x, 2, false, ctx);
    if (key == "textureScale") return detail::ReadFloats(v, &m->textureScale_.x, 2, false, ctx);
    if (key == "transparent") return detail::ReadBool(v, m->transparent_, ctx);
    if (key == "texture") {
      std::string path, textureError;
      if (!detail::ReadText(v, path, ctx)) return false;
      // An empty path is accepted and leaves texture id 0, which draws plain white.
      if (path.empty()) return true;
      m->texture_ = TextureFor(path, textureError);
      // After a non-empty path, 0 is an error and must not pass as plain white.
      return m->texture_ != 0 || ctx.Fail(textureError);
    }
    return ctx.Fail(
        "unknown key of a material (known: color, texture, textureOffset, textureScale, "
        "transparent)");
  };
  // On failure the partly filled material is freed, but textures it already loaded stay in the
  // cache.
  if (!ReadAssetObject(text, label, "a material is an object {\"color\": ..., \"texture\": ...}",
                       readKey, error))
    return nullptr;
  return m;
}

std::unique_ptr<Material> AssetTraits<Material>::Load(const std::string& spec, std::string& error) {
  std::string text;
  if (!Assets::ReadFile(spec, text, error)) return nullptr;
  return Material::FromJson(text, spec, error);
}

}  // namespace engine
