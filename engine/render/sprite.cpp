/*
 * Makes sprites from raw pixels, from image files and from icons of the FontAwesome font. A load
 * looks at the spec's prefix: icons go through the name table to a code point and get a texture
 * drawn on demand, other specs are image paths whose optional settings file may add a border. Each
 * sprite made here covers its whole texture and takes its size from the pixel dimensions. Failures
 * return null with a message in the error string.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/data/data_value.h"
#include "engine/data/json_text.h"
#include "engine/data/load_context.h"
#include "engine/data/registry.h"
#include "engine/render/font.h"

namespace engine {
namespace {
// FontAwesome 4.7 code points of the icons the game's menus use (a few names are aliases).
const std::map<std::string, uint32_t>& IconTable() {
  // Built once, on first use. Aliases share a code point, as "close" and "times" do with 0xf00d.
  // No entry may use 0, which IconCodePoint returns for an unknown name.
  static const std::map<std::string, uint32_t> table = {
      {"arrow-down", 0xf063},
      {"arrow-left", 0xf060},
      {"arrow-right", 0xf061},
      {"arrow-up", 0xf062},
      {"bars", 0xf0c9},
      {"bell", 0xf0f3},
      {"bell-slash", 0xf1f6},
      {"bolt", 0xf0e7},
      {"bullseye", 0xf140},
      {"check", 0xf00c},
      {"chevron-down", 0xf078},
      {"chevron-left", 0xf053},
      {"chevron-right", 0xf054},
      {"chevron-up", 0xf077},
      {"circle", 0xf111},
      {"circle-o", 0xf10c},
      {"clock-o", 0xf017},
      {"close", 0xf00d},
      {"cog", 0xf013},
      {"cogs", 0xf085},
      {"diamond", 0xf219},
      {"dollar", 0xf155},
      {"exclamation-triangle", 0xf071},
      {"fire", 0xf06d},
      {"flag-checkered", 0xf11e},
      {"gear", 0xf013},
      {"gift", 0xf06b},
      {"hand-pointer-o", 0xf25a},
      {"heart", 0xf004},
      {"home", 0xf015},
      {"info-circle", 0xf05a},
      {"level-up", 0xf148},
      {"lock", 0xf023},
      {"minus", 0xf068},
      {"mobile", 0xf10b},
      {"money", 0xf0d6},
      {"music", 0xf001},
      {"pause", 0xf04c},
      {"play", 0xf04b},
      {"plus", 0xf067},
      {"question-circle", 0xf059},
      {"refresh", 0xf021},
      {"repeat", 0xf01e},
      {"rocket", 0xf135},
      {"share", 0xf064},
      {"shield", 0xf132},
      {"shopping-cart", 0xf07a},
      {"signal", 0xf012},
      {"sliders", 0xf1de},
      {"square", 0xf0c8},
      {"star", 0xf005},
      {"star-o", 0xf006},
      {"tachometer", 0xf0e4},
      {"thumbs-up", 0xf164},
      {"times", 0xf00d},
      {"trash", 0xf1f8},
      {"trophy", 0xf091},
      {"undo", 0xf0e2},
      {"unlock", 0xf09c},
      {"usd", 0xf155},
      {"user", 0xf007},
      {"volume-down", 0xf027},
      {"volume-off", 0xf026},
      {"volume-up", 0xf028},
      {"warning", 0xf071},
  };
  return table;
}

// Side in pixels of the square texture for icons loaded by spec; callers of FromIcon choose their
// own.
constexpr int kIconPixels = 128;

// The glyph, white on transparent, centred in a square of the em size (shrunk when it is
// wider), so that icons of different widths sit alike on square buttons.
void DrawIcon(const Font& icons, uint32_t codePoint, int pixelSize, uint8_t* rgba) {
  ImagePixels glyph;
  float size = static_cast<float>(pixelSize);
  icons.RenderCodePoint(codePoint, size, glyph);
  // The copy at the end has no bounds check, so the glyph has to fit the square first. For
  // example, a glyph 160 wide in a 128 square gives 128 * 128 / 160 = 102.4, and it is rendered
  // again at 102. Rounding down errs towards the smaller glyph.
  if (glyph.width > pixelSize || glyph.height > pixelSize) {
    size *= static_cast<float>(pixelSize) / static_cast<float>(std::max(glyph.width, glyph.height));
    icons.RenderCodePoint(codePoint, std::floor(size), glyph);
  }
  const size_t bytes = static_cast<size_t>(pixelSize) * pixelSize * 4;
  // White goes into every pixel, also where nothing is visible, so that texture filtering at the
  // glyph's edge does not mix in a dark fringe. Alpha is written only inside the glyph below; the
  // margin keeps the alpha the buffer came with.
  for (size_t i = 0; i < bytes; i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
  // Splits the spare room evenly: a 90 x 100 glyph in a 128 square gets left 19 and top 14.
  const int left = (pixelSize - glyph.width) / 2, top = (pixelSize - glyph.height) / 2;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      rgba[(static_cast<size_t>(top + y) * pixelSize + left + x) * 4 + 3] =
          glyph.rgba[(static_cast<size_t>(y) * glyph.width + x) * 4 + 3];
}
// Specs that start with this name an icon; what follows the slash is looked up in the icon table.
constexpr char kIconPrefix[] = "icon/";
}  // namespace

// The pixels must hold four bytes each, row after row, width x height of them. The texture is
// created right away, unlike an icon's.
std::unique_ptr<Sprite> Sprite::FromPixels(const ImagePixels& image) {
  const TextureId texture = UiDrawList::CreateTexture(image.width, image.height, image.rgba.data());
  return std::make_unique<Sprite>(
      texture, Vec2(0.0f), Vec2(1.0f),
      Vec2(static_cast<float>(image.width), static_cast<float>(image.height)));
}

std::unique_ptr<Sprite> Sprite::FromIcon(const std::string& name, int pixelSize,
                                         std::string& error) {
  const uint32_t codePoint = IconCodePoint(name);
  if (!codePoint) {
    std::string known;
    // The message lists the names that would work, so a typo in a scene or menu can be corrected
    // from the error alone.
    for (const std::string& n : IconNames()) known += (known.empty() ? "" : ", ") + n;
    error = "sprite:icon/" + name + ": unknown icon (known: " + known + ")";
    return nullptr;
  }
  // The font is not needed until the icon is drawn, but asking for it now makes a missing font
  // fail the load with a message, which the drawing callback has no way to report.
  if (!Assets::Get<Font>("fontawesome", error)) {
    error = "sprite:icon/" + name + ": " + error;
    return nullptr;
  }
  // Drawn when first shown: a run shows few of the icons it loads, and a headless one none.
  const TextureId texture = UiDrawList::CreateTextureOnDemand(
      pixelSize, pixelSize, [codePoint, pixelSize](uint8_t* rgba) {
        // The callback can run long after this method has returned, so it captures its two numbers
        // by value and asks for the font again by name. If the font cannot be had then, the buffer
        // is left as it came.
        std::string unused;
        if (const Font* icons = Assets::Get<Font>("fontawesome", unused))
          DrawIcon(*icons, codePoint, pixelSize, rgba);
      });
  const Vec2 size(static_cast<float>(pixelSize));
  return std::make_unique<Sprite>(texture, Vec2(0.0f), Vec2(1.0f), size);
}

uint32_t Sprite::IconCodePoint(const std::string& name) {
  const auto& table = IconTable();
  auto it = table.find(name);
  return it == table.end() ? 0 : it->second;
}

// The names come out in alphabetical order, since the table is a sorted map; aliases are listed as
// names of their own.
std::vector<std::string> Sprite::IconNames() {
  std::vector<std::string> names;
  for (const auto& entry : IconTable()) names.push_back(entry.first);
  return names;
}

namespace {
// Reads the optional settings file beside an image ("x.png.json"); true when there is none.
bool ReadSpriteSettings(const std::string& imagePath, Sprite& sprite, std::string& error) {
  const std::string label = imagePath + ".json";
  std::string absolute;
  // A path that does not resolve counts as having no settings. The error is cleared because the
  // caller goes on to succeed and must not be left with a stale message.
  if (!Assets::ResolvePath(label, absolute, error) || !std::filesystem::exists(absolute)) {
    error.clear();
    return true;
  }
  std::string text;
  nlohmann::json json;
  if (!Assets::ReadFile(label, text, error) || !detail::ParseJson(text, label, json, error))
    return false;
  const DataValue root(&json);
  LoadContext ctx(label);
  // From here on problems are collected in the context, which knows the file's label, and are
  // copied to the caller's error at the end.
  if (!root.IsObject()) {
    ctx.Fail("sprite settings are an object {\"border\": [left, bottom, right, top]}, found " +
             root.KindName());
  } else {
    for (const std::string& key : root.Keys()) {
      // Set before anything can fail, so that a message can name the key it concerns.
      ctx.SetField(key);
      if (key != "border") {
        ctx.Fail("unknown key (known: border)");
        break;
      }
      // Read into a local first, so the sprite gets a border only after it has passed the check
      // below.
      Vec4 border(0.0f);
      if (!detail::ReadFloats(root.Find(key), &border.x, 4, false, ctx)) break;
      // The order is left, bottom, right, top, so x + z is the border's share of the width and y +
      // w that of the height. On an image 64 wide, 32 + 32 is accepted because it just fits, while
      // 40 + 30 = 70 is refused.
      if (glm::any(glm::lessThan(border, Vec4(0.0f))) || border.x + border.z > sprite.width() ||
          border.y + border.w > sprite.height()) {
        ctx.Fail("the border does not fit the " + std::to_string(static_cast<int>(sprite.width())) +
                 "x" + std::to_string(static_cast<int>(sprite.height())) + " image");
        break;
      }
      sprite.SetBorder(border);
    }
  }
  if (ctx.failed()) error = ctx.error();
  return !ctx.failed();
}
}  // namespace

std::unique_ptr<Sprite> AssetTraits<Sprite>::Load(const std::string& spec, std::string& error) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // array's size counts the ending zero, hence the minus 1: five characters are cut and
  // "icon/star" becomes "star".
  if (spec.rfind(kIconPrefix, 0) == 0)
    return Sprite::FromIcon(spec.substr(sizeof(kIconPrefix) - 1), kIconPixels, error);
  // The pixels are kept only once the picture is shown (a run shows few of those it loads: the
  // skins wait for the shop).
  int width = 0, height = 0;
  // Width and height are filled in here even though the pixels may come later; the sprite's size
  // and the border check both depend on them.
  const TextureId texture = CreateImageTexture(spec, width, height, error);
  if (!texture) return nullptr;
  auto sprite = std::make_unique<Sprite>(
      texture, Vec2(0.0f), Vec2(1.0f), Vec2(static_cast<float>(width), static_cast<float>(height)));
  // Bad settings fail the whole load, so a mistake in the border is reported and not shown as a
  // sprite without one.
  if (!ReadSpriteSettings(spec, *sprite, error)) return nullptr;
  return sprite;
}

}  // namespace engine
