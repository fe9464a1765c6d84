#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/font.h"

namespace engine {
namespace {
// FontAwesome 4.7 code points of the icons the game's menus use (a few names are aliases).
const std::map<std::string, uint32_t>& IconTable() {
  static const std::map<std::string, uint32_t> table = {
      {"arrow-down", 0xf063},    {"arrow-left", 0xf060},
      {"arrow-right", 0xf061},   {"arrow-up", 0xf062},
      {"bars", 0xf0c9},          {"bell", 0xf0f3},
      {"bell-slash", 0xf1f6},    {"bolt", 0xf0e7},
      {"bullseye", 0xf140},      {"check", 0xf00c},
      {"chevron-down", 0xf078},  {"chevron-left", 0xf053},
      {"chevron-right", 0xf054}, {"chevron-up", 0xf077},
      {"circle", 0xf111},        {"circle-o", 0xf10c},
      {"clock-o", 0xf017},       {"close", 0xf00d},
      {"cog", 0xf013},           {"cogs", 0xf085},
      {"diamond", 0xf219},       {"dollar", 0xf155},
      {"exclamation-triangle", 0xf071},
      {"fire", 0xf06d},          {"flag-checkered", 0xf11e},
      {"gear", 0xf013},          {"gift", 0xf06b},
      {"hand-pointer-o", 0xf25a}, {"heart", 0xf004},
      {"home", 0xf015},          {"info-circle", 0xf05a},
      {"level-up", 0xf148},      {"lock", 0xf023},
      {"minus", 0xf068},         {"mobile", 0xf10b},
      {"money", 0xf0d6},         {"music", 0xf001},
      {"pause", 0xf04c},         {"play", 0xf04b},
      {"plus", 0xf067},          {"question-circle", 0xf059},
      {"refresh", 0xf021},       {"repeat", 0xf01e},
      {"rocket", 0xf135},        {"share", 0xf064},
      {"shield", 0xf132},        {"shopping-cart", 0xf07a},
      {"signal", 0xf012},        {"sliders", 0xf1de},
      {"square", 0xf0c8},        {"star", 0xf005},
      {"star-o", 0xf006},        {"tachometer", 0xf0e4},
      {"thumbs-up", 0xf164},     {"times", 0xf00d},
      {"trash", 0xf1f8},         {"trophy", 0xf091},
      {"undo", 0xf0e2},          {"unlock", 0xf09c},
      {"usd", 0xf155},           {"user", 0xf007},
      {"volume-down", 0xf027},   {"volume-off", 0xf026},
      {"volume-up", 0xf028},     {"warning", 0xf071},
  };
  return table;
}

constexpr int kIconPixels = 128;
constexpr char kIconPrefix[] = "icon/";
}  // namespace

std::unique_ptr<Sprite> Sprite::FromPixels(const ImagePixels& image) {
  const TextureId texture = UiDrawList::CreateTexture(image.width, image.height, image.rgba.data());
  return std::make_unique<Sprite>(texture, Vec2(0.0f), Vec2(1.0f),
                                  Vec2(static_cast<float>(image.width), static_cast<float>(image.height)));
}

std::unique_ptr<Sprite> Sprite::FromIcon(const std::string& name, int pixelSize, std::string& error) {
  const uint32_t codePoint = IconCodePoint(name);
  if (!codePoint) {
    std::string known;
    for (const std::string& n : IconNames()) known += (known.empty() ? "" : ", ") + n;
    error = "sprite:icon/" + name + ": unknown icon (known: " + known + ")";
    return nullptr;
  }
  Font* icons = Assets::Get<Font>("fontawesome", error);
  if (!icons) {
    error = "sprite:icon/" + name + ": " + error;
    return nullptr;
  }
  // The glyph is centred in a square of the em size (shrunk when it is wider), so that icons
  // of different widths sit alike on square buttons.
  ImagePixels glyph;
  float size = static_cast<float>(pixelSize);
  icons->RenderCodePoint(codePoint, size, glyph);
  if (glyph.width > pixelSize || glyph.height > pixelSize) {
    size *= static_cast<float>(pixelSize) / static_cast<float>(std::max(glyph.width, glyph.height));
    icons->RenderCodePoint(codePoint, std::floor(size), glyph);
  }
  ImagePixels square;
  square.width = square.height = pixelSize;
  square.rgba.assign(static_cast<size_t>(pixelSize) * pixelSize * 4, 0);
  for (size_t i = 0; i < square.rgba.size(); i += 4) square.rgba[i] = square.rgba[i + 1] = square.rgba[i + 2] = 255;
  const int left = (pixelSize - glyph.width) / 2, top = (pixelSize - glyph.height) / 2;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      square.rgba[(static_cast<size_t>(top + y) * pixelSize + left + x) * 4 + 3] =
          glyph.rgba[(static_cast<size_t>(y) * glyph.width + x) * 4 + 3];
  return FromPixels(square);
}

uint32_t Sprite::IconCodePoint(const std::string& name) {
  const auto& table = IconTable();
  auto it = table.find(name);
  return it == table.end() ? 0 : it->second;
}

std::vector<std::string> Sprite::IconNames() {
  std::vector<std::string> names;
  for (const auto& entry : IconTable()) names.push_back(entry.first);
  return names;
}

std::unique_ptr<Sprite> AssetTraits<Sprite>::Load(const std::string& spec, std::string& error) {
  if (spec.rfind(kIconPrefix, 0) == 0)
    return Sprite::FromIcon(spec.substr(sizeof(kIconPrefix) - 1), kIconPixels, error);
  ImagePixels image;
  if (!LoadImageAsset(spec, image, error)) return nullptr;
  return Sprite::FromPixels(image);
}

}  // namespace engine
