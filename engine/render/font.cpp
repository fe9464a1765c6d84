/*
 * Turns UTF-8 text into textured quads, using stb_truetype for the outlines and metrics. A font
 * name or path goes through AssetTraits<Font>::Load to FromFile, which keeps the file's bytes and
 * parses them. Layout splits text into lines and LayoutLine walks each one, placing glyphs with
 * metrics at the asked size while taking their pixels from atlas pages rasterised at a few fixed
 * sizes. Measuring uses the same advances and kerning, so alignment agrees with what is drawn. The
 * const methods fill caches and pages with no lock, so one font must not be used from two threads
 * at once.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/file_reader.h"
#include "engine/core/run_state.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Glyphs are rasterised at these em sizes only; a layout samples the nearest larger one, so
// world-space text seen at any distance does not fill the atlas with one size per frame.
constexpr float kRasterSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
constexpr int kPageSize = 512;
// Empty pixels kept around each glyph, so that filtered sampling at a quad's edge does not pick up
// its neighbour.
constexpr int kPadding = 1;

struct SystemFontName {
  const char* name;
  const char* file;
};
constexpr SystemFontName kSystemFonts[] = {
    {"dejavu-sans", "DejaVuSans.ttf"},
    {"dejavu-sans-bold", "DejaVuSans-Bold.ttf"},
    {"fontawesome", "fontawesome-webfont.ttf"},
};

// Relies on kRasterSizes being in ascending order: 18 gives 20, and anything above 128 gives 128,
// whose pixels are then stretched.
float RasterSizeFor(float size) {
  for (float s : kRasterSizes)
    if (s >= size) return s;
  return kRasterSizes[std::size(kRasterSizes) - 1];
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

struct Font::Impl {
  struct Glyph {
    int page = -1;  // -1: no pixels (a space)
    int x = 0, y = 0, w = 0, h = 0;
    float offsetX = 0.0f, offsetY = 0.0f;  // box's top left from the pen, raster pixels
  };
  struct Page {
    TextureId texture = 0;
    // The glyphs' coverage, a byte a pixel; shared with the texture, which makes its white
    // pixels from it when they are read (drawn on screen or in a test), and not in a headless
    // run that draws nothing.
    std::shared_ptr<std::vector<uint8_t>> coverage;
    // Where the next glyph goes, and the tallest glyph on the current row, which decides where the
    // next row starts.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    // Set when coverage has changed since the texture was last told to redraw.
    bool dirty = false;
  };

  // stbtt_fontinfo points into these bytes instead of copying them, so they must stay unchanged
  // for as long as info is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  // GetGlyph hands out references into this map; std::map keeps them valid when later glyphs are
  // added.
  mutable std::map<std::pair<int, int>, Glyph> glyphs;  // (raster size, glyph index)
  mutable std::vector<Page> pages;
  // stb_truetype searches the font's tables on every call; labels are laid out every frame.
  mutable std::unordered_map<uint32_t, int> glyphIndex;
  // Advances and kerning are cached in unscaled font units, so one entry serves every pixel size.
  mutable std::unordered_map<int, int> advance;
  mutable std::unordered_map<uint64_t, int> kerning;
  mutable std::unordered_set<uint32_t> toldMissing;  // code points without a glyph, told once

  // Index 0, the font's missing-glyph box, is cached like any other answer.
  int GlyphIndex(uint32_t codePoint) const {
    auto it = glyphIndex.find(codePoint);
    if (it != glyphIndex.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
    glyphIndex.emplace(codePoint, g);
    return g;
  }
  int Advance(int glyph) const {
    auto it = advance.find(glyph);
    if (it != advance.end()) return it->second;
    int a, bearing;
    stbtt_GetGlyphHMetrics(&info, glyph, &a, &bearing);
    advance.emplace(glyph, a);
    return a;
  }
  int Kerning(int left, int right) const {
    // Packs the pair into one key, left in the high half: left 5 and right 7 give 5 * 2^32 + 7.
    // The order matters, since kerning of a pair differs from that of its reverse.
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
    auto it = kerning.find(key);
    if (it != kerning.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&info, left, right);
    kerning.emplace(key, k);
    return k;
  }

  float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }

  // Rasterises a glyph on first use and remembers it. A glyph with no pixels, or one too large for
  // a page, is remembered with page -1: it still advances the pen but gives no quad. The key's
  // cast to int loses nothing because the raster sizes are whole numbers.
  const Glyph& GetGlyph(int glyphIndex, float rasterSize) const {
    const auto key = std::make_pair(static_cast<int>(rasterSize), glyphIndex);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    const float scale = Scale(rasterSize);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // With 512-pixel pages and 1 pixel of padding on each side, the largest glyph that can be
    // placed is 510 by 510.
    if (w > 0 && h > 0 && w + 2 * kPadding <= kPageSize && h + 2 * kPadding <= kPageSize) {
      // Place sets the glyph's page, x and y, which the copy below needs. The pointer holds only
      // until another page is added.
      Page* page = Place(w, h, g);
      std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
      stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, glyphIndex);
      for (int row = 0; row < h; ++row)
        std::copy_n(
            coverage.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
            page->coverage->begin() + static_cast<std::ptrdiff_t>(g.y + row) * kPageSize + g.x);
      page->dirty = true;
      g.w = w;
      g.h = h;
      g.offsetX = static_cast<float>(x0);
      g.offsetY = static_cast<float>(y0);
    }
    return glyphs.emplace(key, g).first->second;
  }

  // Shelf packing: glyphs fill rows left to right; a full page starts another.
  Page* Place(int w, int h, Glyph& g) const {
    // Only the last page is tried; space left on earlier pages is not used again.
    if (pages.empty() || !Fits(pages.back(), w, h)) NewPage();
    Page& page = pages.back();
    // Starts a new row when this one is too full: at shelfX 500 a glyph 20 wide would need 521 of
    // 512 pixels. A row at y 1 whose tallest glyph is 18 puts the next row at 1 + 18 + 1 = 20.
    if (page.shelfX + w + kPadding > kPageSize) {
      page.shelfY += page.shelfHeight + kPadding;
      page.shelfX = kPadding;
      page.shelfHeight = 0;
    }
    g.page = static_cast<int>(pages.size() - 1);
    g.x = page.shelfX;
    g.y = page.shelfY;
    page.shelfX += w + kPadding;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return &page;
  }
  // Must choose between the current row and a new one by the same test as Place, or a glyph could
  // be placed past the page's bottom edge. On the current row only the glyph's own height counts,
  // as the last row may still grow taller.
  static bool Fits(const Page& page, int w, int h) {
    if (page.shelfX + w + kPadding <= kPageSize) return page.shelfY + h + kPadding <= kPageSize;
    return page.shelfY + page.shelfHeight + kPadding + h + kPadding <= kPageSize;
  }
  void NewPage() const {
    Page page;
    page.coverage =
        std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(kPageSize) * kPageSize, 0);
    // The callback shares ownership of the coverage and does not refer to the Page, which moves
    // when the vector grows. It reads the buffer when it runs, so glyphs added later are included.
    page.texture = UiDrawList::CreateTextureOnDemand(
        kPageSize, kPageSize, [coverage = page.coverage](uint8_t* rgba) {
          for (size_t i = 0; i < coverage->size(); ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = (*coverage)[i];
          }
        });
    page.shelfX = kPadding;
    page.shelfY = kPadding;
    pages.push_back(std::move(page));
  }
  // Called once after a whole line, so a page that gained many glyphs is redrawn once rather than
  // once for each.
  void Upload() const {
    for (Page& page : pages)
      if (page.dirty) {
        UiDrawList::RedrawTexture(page.texture);
        page.dirty = false;
      }
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because destroying the unique_ptr needs the full type.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromFile(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadRegularFile(path, "the font", kMaxDataFileBytes, bytes, error)) return nullptr;
  std::unique_ptr<Font> font(new Font());
  Impl& impl = *font->impl_;
  impl.data.assign(bytes.begin(), bytes.end());
  // Offset of the first font in the file, which may be a collection. An empty file takes -1 and so
  // fails below without being read.
  const int offset = impl.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
    error = "font " + path + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
  font->path_ = path;
  return font;
}

namespace {
struct MissingDefaultFont {
  bool warned = false;
};
}  // namespace

// Null when the font cannot be loaded, so callers must check. The warning is given once, since
// text may ask for the font every frame.
Font* Font::Default() {
  std::string error;
  Font* font = Assets::Get<Font>("dejavu-sans", error);
  bool& warned = RunState<MissingDefaultFont>().warned;
  if (!font && !warned) {
    warned = true;
    Debug::Warn("ui", error);
  }
  return font;
}

// The order is the search order: the user's own folders, then the system's data folders, then two
// fixed ones if not already listed. A variable that is set but empty counts as unset.
std::vector<std::string> Font::SystemFontFolders() {
  std::vector<std::string> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome) folders.push_back(std::string(dataHome) + "/fonts");
  if (home && *home) {
    folders.push_back(std::string(home) + "/.local/share/fonts");
    folders.push_back(std::string(home) + "/.fonts");
  }
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // Splits at colons and skips empty parts: "a::b" gives a/fonts and b/fonts. With no colon left,
  // end becomes the string's size, so start passes it and the loop ends.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start) folders.push_back(dirs.substr(start, end - start) + "/fonts");
    start = end + 1;
  }
  for (const char* fixed : {"/usr/local/share/fonts", "/usr/share/fonts"})
    if (std::find(folders.begin(), folders.end(), fixed) == folders.end()) folders.push_back(fixed);
  return folders;
}

std::string Font::FindSystemFont(const std::string& fileName) {
  static std::unordered_map<std::string, std::string> found;
  if (auto it = found.find(fileName); it != found.end()) return it->second;
  std::string result;
  for (const std::string& folder : SystemFontFolders()) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    // The error_code forms keep an unreadable folder from throwing; a walk that fails is dropped
    // and the next folder is tried.
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         it != end && result.empty(); it.increment(ec)) {
      if (ec) break;
      if (it->path().filename() == fileName && it->is_regular_file(ec))
        result = it->path().string();
    }
    if (!result.empty()) break;
  }
  // A failed search is remembered too, so the folders are walked once per file name, and a font
  // installed while the program runs is not noticed.
  found[fileName] = result;
  return result;
}

// A spec ending in .ttf or .otf is a path for Assets to resolve; any other must be one of the
// names in kSystemFonts.
std::unique_ptr<Font> AssetTraits<Font>::Load(const std::string& spec, std::string& error) {
  if (EndsWith(spec, ".ttf") || EndsWith(spec, ".otf")) {
    std::string path;
    if (!Assets::ResolvePath(spec, path, error)) return nullptr;
    return Font::FromFile(path, error);
  }
  std::string known;
  for (const SystemFontName& f : kSystemFonts) {
    // Collected while searching; by the time the unknown-font error is reached, every name has
    // been added.
    known += (known.empty() ? "" : ", ") + std::string(f.name);
    if (spec != f.name) continue;
    const std::string path = Font::FindSystemFont(f.file);
    if (path.empty()) {
      std::string folders;
      for (const std::string& d : Font::SystemFontFolders())
        folders += (folders.empty() ? "" : ", ") + d;
      error = "font:" + spec + ": " + f.file + " is not installed (looked in " + folders +
              "; the font packages are fonts-dejavu-core and fonts-font-awesome)";
      return nullptr;
    }
    return Font::FromFile(path, error);
  }
  error = "font:" + spec + ": unknown font (known: " + known +
          ", or a .ttf file under the assets folder)";
  return nullptr;
}

FontMetrics Font::Metrics(float pixelSize) const {
  const float s = impl_->Scale(pixelSize);
  FontMetrics m;
  m.ascent = impl_->ascent * s;
  m.descent = impl_->descent * s;
  m.lineHeight = (impl_->ascent - impl_->descent + impl_->lineGap) * s;
  return m;
}

bool Font::HasGlyph(uint32_t codePoint) const { return impl_->GlyphIndex(codePoint) != 0; }

float Font::Advance(uint32_t codePoint, float pixelSize) const {
  return impl_->Advance(impl_->GlyphIndex(codePoint)) * impl_->Scale(pixelSize);
}

// Reads one code point and moves offset past it. Malformed input gives U+FFFD and moves one byte,
// so a loop over any text ends. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC, and offset
// grows by 3.
bool Font::NextCodePoint(const std::string& utf8, size_t& offset, uint32_t& codePoint) {
  if (offset >= utf8.size()) return false;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(offset);
  int extra = 0;
  uint32_t cp = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    // A continuation byte with no lead before it, or a byte of 0xF8 and above.
    codePoint = 0xFFFD;
    ++offset;
    return true;
  }
  for (int i = 1; i <= extra; ++i) {
    // The sequence is cut short or broken. Only the lead is skipped, so E2 41 gives U+FFFD and
    // then the letter A.
    if (offset + i >= utf8.size() || (byte(offset + i) & 0xC0) != 0x80) {
      codePoint = 0xFFFD;
      ++offset;
      return true;
    }
    cp = (cp << 6) | (byte(offset + i) & 0x3F);
  }
  codePoint = cp;
  offset += static_cast<size_t>(extra) + 1;
  return true;
}

// Moves the pen exactly as LayoutLine does; change both together or centred and right-aligned text
// shifts. It does not split at newlines, which Measure does first.
float Font::MeasureLine(const std::string& utf8, float pixelSize) const {
  size_t offset = 0;
  uint32_t cp;
  const float scale = impl_->Scale(pixelSize);
  float pen = 0.0f;
  int previous = 0;
  while (NextCodePoint(utf8, offset, cp)) {
    const int glyph = impl_->GlyphIndex(cp);
    // No kerning at the start of a line or after a missing glyph, whose index is 0.
    if (previous) pen += impl_->Kerning(previous, glyph) * scale;
    pen += impl_->Advance(glyph) * scale;
    previous = glyph;
  }
  return pen;
}

// Empty text counts as one line, and a trailing newline adds another: "a\n" is two lines high.
Vec2 Font::Measure(const std::string& utf8, float pixelSize) const {
  float width = 0.0f;
  int lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = utf8.find('\n', start);
    width = std::max(width, MeasureLine(utf8.substr(start, end - start), pixelSize));
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {width, lines * LineHeight(pixelSize)};
}

// Appends quads to `out` without clearing it and returns the pen's final x, origin included.
// origin.y is the baseline.
float Font::LayoutLine(const std::string& utf8, float pixelSize, Vec2 origin,
                       std::vector<GlyphQuad>& out, float rasterSize) const {
  const float raster = RasterSizeFor(rasterSize > 0.0f ? rasterSize : pixelSize);
  const float scale = impl_->Scale(pixelSize);
  // Shrinks or stretches raster pixels to the asked size: 18 from raster 20 gives 0.9, so a bitmap
  // 10 wide covers 9.
  const float factor = pixelSize / raster;
  float pen = origin.x;
  int previous = 0;
  size_t offset = 0;
  uint32_t cp;
  while (true) {
    const size_t at = offset;
    if (!NextCodePoint(utf8, offset, cp)) break;
    const int glyph = impl_->GlyphIndex(cp);
    // Control characters are left out of the warning, and insert reports true only the first time
    // a code point is added.
    if (glyph == 0 && cp >= 0x20 && impl_->toldMissing.insert(cp).second) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      Debug::Warn("ui", "font " + path_ + " has no glyph for " + code + " (in \"" + utf8 +
                            "\"): it shows as a box");
    }
    if (previous) pen += impl_->Kerning(previous, glyph) * scale;
    const Impl::Glyph& g = impl_->GetGlyph(glyph, raster);
    if (g.page >= 0) {
      GlyphQuad q;
      q.min = {pen + g.offsetX * factor, origin.y + g.offsetY * factor};
      q.max = q.min + Vec2(g.w * factor, g.h * factor);
      q.uvMin = Vec2(g.x, g.y) / static_cast<float>(kPageSize);
      q.uvMax = Vec2(g.x + g.w, g.y + g.h) / static_cast<float>(kPageSize);
      q.texture = impl_->pages[static_cast<size_t>(g.page)].texture;
      q.textOffset = at;
      out.push_back(q);
    }
    pen += impl_->Advance(glyph) * scale;
    previous = glyph;
  }
  // Glyphs first rasterised for this line must reach their textures before the quads are drawn.
  impl_->Upload();
  return pen;
}

Vec2 Font::Layout(const std::string& utf8, float pixelSize, TextAlign align,
                  std::vector<GlyphQuad>& out, float rasterSize) const {
  const Vec2 size = Measure(utf8, pixelSize);
  const FontMetrics m = Metrics(pixelSize);
  // The first baseline lies one ascent down, so the text block's top is at y 0.
  float baseline = m.ascent;
  size_t start = 0;
  while (true) {
    const size_t end = utf8.find('\n', start);
    const std::string line = utf8.substr(start, end - start);
    // Room left beside the widest line: for widths 100 and 60 it is 40, so the shorter line starts
    // at 20 when centred and at 40 when right-aligned.
    const float slack = size.x - MeasureLine(line, pixelSize);
    const float x = align == TextAlign::Left     ? 0.0f
                    : align == TextAlign::Center ? slack * 0.5f
                                                 : slack;
    const size_t first = out.size();
    LayoutLine(line, pixelSize, {x, baseline}, out, rasterSize);
    // LayoutLine counts bytes from its own line; adding the line's start makes the offsets refer
    // to the whole text.
    for (size_t i = first; i < out.size(); ++i) out[i].textOffset += start;
    if (end == std::string::npos) break;
    start = end + 1;
    baseline += m.lineHeight;
  }
  return size;
}

// Draws one glyph at exactly the asked size, using neither the atlas nor the caches. `out` is
// cleared first, so it is an empty image on false, which is also the answer for a glyph without
// pixels, such as a space.
bool Font::RenderCodePoint(uint32_t codePoint, float pixelSize, ImagePixels& out) const {
  out = ImagePixels{};
  const int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint));
  if (glyph == 0) return false;
  const float scale = impl_->Scale(pixelSize);
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale, glyph);
  out.width = w;
  out.height = h;
  out.rgba.resize(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
    out.rgba[i * 4 + 3] = coverage[i];
  }
  return true;
}

}  // namespace engine
