/*
 * Builds materials from JSON and applies changes to them. Loading an asset reads its text and
 * hands it to FromJson, which walks the keys in the file, writes values straight into the new
 * material and gives up at the first bad one. Textures go through a cache keyed by path, kept in
 * the run's state. The setters raise the version that watchers compare.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/core/check.h"
#include "engine/core/run_state.h"
#include "engine/data/data_value.h"
#include "engine/data/json_text.h"
#include "engine/data/load_context.h"
#include "engine/data/registry.h"
#include "engine/render/image_file.h"

namespace engine {
namespace {
// Materials that name the same image share its texture (made in this run's draw lists).
struct LoadedTextures {
  std::map<std::string, TextureId> byPath;
};

// Returns 0 with `error` on failure. A failed path is not remembered, so the next material naming
// it tries the file again.
TextureId TextureFor(const std::string& path, std::string& error) {
  std::map<std::string, TextureId>& loaded = RunState<LoadedTextures>().byPath;
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  ImagePixels image;
  if (!LoadImageAsset(path, image, error)) return 0;
  const TextureId id = UiDrawList::CreateTexture(image.width, image.height, image.rgba.data());
  loaded[path] = id;
  return id;
}
}  // namespace

// The value is checked before it is stored. The version rises even when the new colour equals the
// old.
void Material::SetColor(const Color& color) {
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
  nlohmann::json json;
  if (!detail::ParseJson(text, label, json, error)) return nullptr;
  const DataValue root(&json);
  LoadContext ctx(label);
  if (!root.IsObject()) {
    ctx.Fail("a material is an object {\"color\": ..., \"texture\": ...}, found " +
             root.KindName());
    error = ctx.error();
    return nullptr;
  }
  // Owned here until success, so an early return discards a half-filled material. Missing keys
  // keep the member defaults, and the version stays 1 because no setter is used.
  auto m = std::make_unique<Material>();
  for (const std::string& key : root.Keys()) {
    const DataValue v = root.Find(key);
    ctx.SetField(key);
    bool ok = true;
    if (key == "color") {
      // Fills the colour's four floats in place, starting at x.
      ok = detail::ReadFloats(v, &m->color_.x, 4, true, ctx);
    } else if (key == "textureOffset") {
      ok = detail::ReadFloats(v, &m->textureOffset_.x, 2, false, ctx);
    } else if (key == "textureScale") {
      ok = detail::ReadFloats(v, &m->textureScale_.x, 2, false, ctx);
    } else if (key == "transparent") {
      ok = detail::ReadBool(v, m->transparent_, ctx);
    } else if (key == "texture") {
      std::string path, textureError;
      ok = detail::ReadText(v, path, ctx);
      // An empty path is accepted and leaves texture 0, plain white; a named image that cannot be
      // loaded fails the whole material.
      if (ok && !path.empty()) {
        m->texture_ = TextureFor(path, textureError);
        if (m->texture_ == 0) ok = ctx.Fail(textureError);
      }
    } else if (key != "comment") {
      ok = ctx.Fail(
          "unknown key of a material (known: color, texture, textureOffset, "
          "textureScale, transparent)");
    }
    if (!ok) {
      error = ctx.error();
      return nullptr;
    }
  }
  return m;
}

// The spec doubles as the label, so parse errors name the asset.
std::unique_ptr<Material> AssetTraits<Material>::Load(const std::string& spec, std::string& error) {
  std::string text;
  if (!Assets::ReadFile(spec, text, error)) return nullptr;
  return Material::FromJson(text, spec, error);
}

}  // namespace engine
