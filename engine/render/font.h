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

/// One glyph placed by a layout: a rectangle in pixels (origin top left, y down, relative to the
/// layout's origin), its part of the atlas texture (0..1, row 0 at the top) and that texture.
struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  TextureId texture = 0;
  /// Byte offset of the glyph's character in the laid-out text.
  size_t textOffset = 0;
};

/// Vertical measures of a font at one pixel size, in pixels.
struct FontMetrics {
  float ascent = 0.0f;      // baseline to the top of the tallest glyphs (positive)
  float descent = 0.0f;     // baseline to the bottom of the lowest glyphs (negative)
  float lineHeight = 0.0f;  // baseline to baseline
};

/// Horizontal placement of each line of a laid-out text.
enum class TextAlign { Left = 0, Center = 1, Right = 2 };

/// A TrueType font asset ("font:dejavu-sans", "font:dejavu-sans-bold", "font:fontawesome", or
/// "font:fonts/x.ttf" under the assets folder). System fonts are found at run time in the usual
/// font folders. Glyphs are rasterised with stb_truetype on first use into atlas textures made with
/// UiDrawList::CreateTexture (white, coverage in alpha; more pages are added when one is full), at
/// a few fixed raster sizes; a layout scales the nearest larger size to the size asked for. Works
/// headless. Text is UTF-8; a character the font lacks shows as its missing-glyph box.
class Font : public Asset {
 public:
  ~Font() override;

  /// Loads a .ttf file; null with `error` naming the file when it is missing or not a font.
  static std::unique_ptr<Font> FromFile(const std::string& path, std::string& error);
  /// The interface's default font, "font:dejavu-sans"; null (logged once) when not installed.
  static Font* Default();
  /// The full path of a system font file (e.g. "DejaVuSans.ttf"), or "" when none is found.
  static std::string FindSystemFont(const std::string& fileName);
  /// The folders searched for system fonts, in order.
  static std::vector<std::string> SystemFontFolders();

  /// The file the font was read from.
  const std::string& path() const { return path_; }
  FontMetrics Metrics(float pixelSize) const;
  float LineHeight(float pixelSize) const { return Metrics(pixelSize).lineHeight; }
  /// True when the font has a glyph for the code point.
  bool HasGlyph(uint32_t codePoint) const;
  /// Horizontal advance of one code point (without kerning), in pixels.
  float Advance(uint32_t codePoint, float pixelSize) const;
  /// Width of one line (line breaks are not treated specially) in pixels.
  float MeasureLine(const std::string& utf8, float pixelSize) const;
  /// Size of a text whose lines are separated by '\n': the widest line x the lines' height.
  Vec2 Measure(const std::string& utf8, float pixelSize) const;

  /// Appends the quads of one line, the pen starting at `origin` on the baseline. Returns the
  /// pen's x after the last character. `rasterSize` > 0 picks the raster size for sharpness
  /// (e.g. the size on screen when the quads are scaled later); 0 uses `pixelSize`.
  float LayoutLine(const std::string& utf8, float pixelSize, Vec2 origin,
                   std::vector<GlyphQuad>& out, float rasterSize = 0.0f) const;
  /// Appends the quads of a text with '\n' line breaks: the first baseline at the ascent, each
  /// line placed by `align` within the widest line. Returns the text's size (as Measure).
  Vec2 Layout(const std::string& utf8, float pixelSize, TextAlign align,
              std::vector<GlyphQuad>& out, float rasterSize = 0.0f) const;

  /// Renders one code point alone, white with its coverage in alpha, `pixelSize` pixels to the
  /// em, into the glyph's box; false (empty pixels) when the font lacks it.
  bool RenderCodePoint(uint32_t codePoint, float pixelSize, ImagePixels& out) const;

  /// Reads the code point at `offset` and moves `offset` past it; an invalid byte reads as
  /// U+FFFD and moves one byte. False at the end of the text.
  static bool NextCodePoint(const std::string& utf8, size_t& offset, uint32_t& codePoint);

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

template <>
struct AssetTraits<Font> {
  static constexpr const char* kPrefix = "font";
  static std::unique_ptr<Font> Load(const std::string& spec, std::string& error);
};

}  // namespace engine
