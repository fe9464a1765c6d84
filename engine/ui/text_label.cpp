/*
 * Turns a label's text, with optional colour tags, into textured quads. Runs splits the text by
 * colour, Flatten joins it again without the tags but with a colour for each byte, BreakLines
 * yields byte ranges, and Layout places those ranges and looks the colours up. Byte offsets into
 * the flattened text are the link between these stages. BuildMesh keeps the last result and goes
 * through the chain again only when one of its inputs differs.
 */
#include "engine/ui/text_label.h"

#include <algorithm>
#include <cstring>

#include "engine/data/registry.h"

namespace engine {
namespace {
struct NamedColor {
  const char* name;
  uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

constexpr char kOpenTag[] = "<color=";
constexpr char kCloseTag[] = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A colour tag in a text: where it starts, how many bytes it takes, and an opening tag's colour.
struct ColorTag {
  size_t at = 0;
  size_t length = 0;
  bool opens = false;
  Color color{1.0f};
  bool paired = false;
};

// The colour tags of a text, in order, that are tags: each opening tag paired with the closing
// tag that ends it (tags nest). An opening tag never closed, a closing tag with nothing open, and
// anything between "<color=" and ">" that names no colour are left out: they are text.
std::vector<ColorTag> FindColorTags(const std::string& text) {
  std::vector<ColorTag> tags;
  // Indices, not pointers, because tags can move its storage as it grows.
  std::vector<size_t> open;  // indices in tags of the opening tags not yet closed
  const size_t openLength = std::strlen(kOpenTag), closeLength = std::strlen(kCloseTag);
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, openLength, kOpenTag) == 0) {
      const size_t valueStart = i + openLength;
      const size_t end = text.find('>', valueStart);
      std::string value = end == std::string::npos ? "" : text.substr(valueStart, end - valueStart);
      // The size test keeps a lone quote from being taken for both ends.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      Color color;
      if (end != std::string::npos && TextLabel::ParseColor(value, color)) {
        open.push_back(tags.size());
        // The length includes the closing bracket: with the value red and a tag at 0, the bracket
        // is at 10 and the length is 11.
        tags.push_back({i, end + 1 - i, true, color, false});
        i = end + 1;
        continue;
      }
    } else if (!open.empty() && text.compare(i, closeLength, kCloseTag) == 0) {
      // A closing tag ends the innermost open one, which is what lets tags nest.
      tags[open.back()].paired = true;
      open.pop_back();
      tags.push_back({i, closeLength, false, Color(1.0f), true});
      i += closeLength;
      continue;
    }
    ++i;
  }
  // Only at the end of the text is it known which opening tags were never closed, so they are
  // dropped here.
  tags.erase(std::remove_if(tags.begin(), tags.end(), [](const ColorTag& t) { return !t.paired; }),
             tags.end());
  return tags;
}

// The text with one colour per byte: what the layout places, and what colours each glyph.
struct ColoredText {
  std::string text;
  std::vector<Color> colors;
};

ColoredText Flatten(const std::vector<TextRun>& runs) {
  ColoredText out;
  for (const TextRun& run : runs) {
    out.text += run.text;
    // Counting bytes rather than characters keeps offsets valid where a character takes several
    // bytes.
    out.colors.insert(out.colors.end(), run.text.size(), run.color);
  }
  return out;
}

// Byte ranges of the lines to draw: the text's own line breaks, and breaks at spaces (or, for a
// word longer than the width, inside it) where a line would pass `width`.
std::vector<std::pair<size_t, size_t>> BreakLines(const std::string& text, const Font& font,
                                                  float size, float width, bool wrap) {
  // At least one range comes out, even for an empty text, and a final line break adds an empty
  // last line. Layout relies on this when it takes one from the count.
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(text.find('\n', start), text.size());
    size_t lineStart = start;
    while (wrap && width > 0.0f && lineStart < end &&
           font.MeasureLine(text.substr(lineStart, end - lineStart), size) > width) {
      // The longest head that fits, cut after a space when there is one.
      size_t fit = lineStart, cursor = lineStart, lastSpace = std::string::npos;
      uint32_t cp;
      // Grows the head by whole code points, so a cut never falls inside a character.
      while (cursor < end) {
        size_t next = cursor;
        Font::NextCodePoint(text, next, cp);
        if (font.MeasureLine(text.substr(lineStart, next - lineStart), size) > width) break;
        if (cp == ' ') lastSpace = cursor;
        cursor = fit = next;
      }
      // The space at the break belongs to neither line. If each character were one unit wide, "aa
      // bb cc" at width 6 would fit up to the second space and give the ranges 0 to 5 and 6 to 8.
      // A space at the very start is no place to break, since the line would be empty.
      if (lastSpace != std::string::npos && lastSpace > lineStart) {
        lines.push_back({lineStart, lastSpace});
        lineStart = lastSpace + 1;
      } else {
        // Without this a width too small for one character would leave lineStart where it is and
        // the loop would not end.
        if (fit == lineStart) Font::NextCodePoint(text, fit, cp);  // at least one character
        lines.push_back({lineStart, fit});
        lineStart = fit;
      }
    }
    lines.push_back({lineStart, end});
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}
}  // namespace

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
  t.Field("text", &TextLabel::text_)
      .Field("font", &TextLabel::font_)
      .Field("fontSize", &TextLabel::fontSize_)
      .AtLeast(0)
      .Field("alignment", &TextLabel::alignment_)
      .Field("color", &TextLabel::color_)
      .Field("richText", &TextLabel::richText_)
      .Field("wordWrap", &TextLabel::wordWrap_)
      .Field("lineSpacing", &TextLabel::lineSpacing_)
      .Field("raycastTarget", &TextLabel::raycastTarget_)
      .Action("SetText", &TextLabel::SetText);
}

Font* TextLabel::font() const { return font_ ? font_ : Font::Default(); }

// Accepts # with six or eight hex digits of either case, or a name from the table spelled exactly
// so. On failure `out` is left untouched.
bool TextLabel::ParseColor(const std::string& value, Color& out) {
  if (!value.empty() && value[0] == '#') {
    if (value.size() != 7 && value.size() != 9) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1; i < value.size(); i += 2) {
      const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
      if (hi < 0 || lo < 0) return false;
      // i runs 1, 3, 5, 7 and so fills channels 0 to 3; with six digits alpha stays 1. In
      // "#ff8000" the pair 80 gives 128 / 255, about 0.5.
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  for (const NamedColor& c : kNamedColors)
    if (value == c.name) {
      out = Color(((c.rgb >> 16) & 0xff) / 255.0f, ((c.rgb >> 8) & 0xff) / 255.0f,
                  (c.rgb & 0xff) / 255.0f, 1.0f);
      return true;
    }
  return false;
}

// Walks the text with a stack of open colours, whose top is the colour in force; an empty stack
// means the base colour.
std::vector<TextRun> TextLabel::ParseRichText(const std::string& text, const Color& baseColor) {
  const std::vector<ColorTag> tags = FindColorTags(text);
  std::vector<TextRun> runs;
  std::vector<Color> open;
  std::string pending;
  const auto flush = [&] {
    if (pending.empty()) return;
    const Color current = open.empty() ? baseColor : open.back();
    // Neighbours of equal colour are merged, so a tag that changes nothing does not split a run.
    if (!runs.empty() && runs.back().color == current)
      runs.back().text += pending;
    else
      runs.push_back({pending, current});
    pending.clear();
  };
  size_t next = 0;
  for (size_t i = 0; i < text.size();) {
    if (next < tags.size() && tags[next].at == i) {
      const ColorTag& tag = tags[next++];
      // Text gathered so far belongs to the colour before this tag, so it must be written out
      // before the stack changes. The stack cannot run empty on a closing tag, as FindColorTags
      // returns only pairs.
      flush();
      // A tag replaces the base colour but only scales its alpha: 0.5 in the tag over a base of
      // 0.5 gives 0.25. An enclosing tag's alpha plays no part.
      if (tag.opens)
        open.push_back(Color(Vec3(tag.color), tag.color.a * baseColor.a));
      else
        open.pop_back();
      i += tag.length;
      continue;
    }
    pending += text[i++];
  }
  flush();
  return runs;
}

std::vector<TextRun> TextLabel::Runs() const {
  if (!richText_) {
    if (text_.empty()) return {};
    return {{text_, color_}};
  }
  return ParseRichText(text_, color_);
}

std::string TextLabel::plainText() const { return Flatten(Runs()).text; }

void TextLabel::BuildMesh(UiMesh& mesh, const UiRect& r, const Color& tint,
                          float pixelsPerUnit) const {
  const Font* f = font();
  if (!f || text_.empty() || fontSize_ <= 0.0f) return;
  Built& b = built_;
  // Everything Layout's result depends on has to be compared here and stored below; an input left
  // out would keep showing the old mesh.
  const bool same = b.valid && b.text == text_ && b.font == f && b.fontSize == fontSize_ &&
                    b.lineSpacing == lineSpacing_ && b.pixelsPerUnit == pixelsPerUnit &&
                    b.alignment == alignment_ && b.richText == richText_ &&
                    b.wordWrap == wordWrap_ && b.color == color_ && b.tint == tint &&
                    b.rect.x == r.x && b.rect.y == r.y && b.rect.width == r.width &&
                    b.rect.height == r.height;
  if (!same) {
    b.mesh.parts.clear();
    Layout(b.mesh, *f, r, tint, pixelsPerUnit);
    // The new value is complete before it is assigned, so moving the mesh out of b and back into
    // it loses nothing.
    b = {
        text_,  f,    fontSize_, lineSpacing_,      pixelsPerUnit, alignment_, richText_, wordWrap_,
        color_, tint, r,         std::move(b.mesh), true};
  }
  // Only the last part is checked for the same texture, which joins neighbours without changing
  // the drawing order.
  for (const UiMesh::Part& part : b.mesh.parts) {
    if (mesh.parts.empty() || mesh.parts.back().texture != part.texture)
      mesh.parts.push_back({part.texture, {}});
    auto& v = mesh.parts.back().vertices;
    v.insert(v.end(), part.vertices.begin(), part.vertices.end());
  }
}

void TextLabel::Layout(UiMesh& mesh, const Font& font, const UiRect& r, const Color& tint,
                       float pixelsPerUnit) const {
  const Font* f = &font;
  const ColoredText flat = Flatten(Runs());
  const auto lines = BreakLines(flat.text, *f, fontSize_, r.width, wordWrap_);
  const FontMetrics metrics = f->Metrics(fontSize_);
  const float lineHeight = metrics.lineHeight * lineSpacing_;
  // From the first line's ascent to the last line's descent. Three lines of height 20 with ascent
  // 15 and descent -5 make 60; in a rectangle from 0 to 100 the middle row then puts the top at
  // 80, the lower row at 60.
  const float blockHeight =
      lineHeight * static_cast<float>(lines.size() - 1) + metrics.ascent - metrics.descent;
  // The alignment's value counts row by row, three columns each: 5 is column 2 (right) in row 1
  // (middle).
  const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  float top = r.y + r.height;  // upper rows: the block's top at the rectangle's top
  if (row == 1) top = r.y + (r.height + blockHeight) * 0.5f;
  if (row == 2) top = r.y + blockHeight;

  std::vector<GlyphQuad> quads;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string line = flat.text.substr(lines[l].first, lines[l].second - lines[l].first);
    // Negative when the line is wider than the rectangle: centred text then sticks out on both
    // sides, right-aligned text on the left.
    const float slack = r.width - f->MeasureLine(line, fontSize_);
    const float x = column == 0 ? 0.0f : column == 1 ? slack * 0.5f : slack;
    const size_t first = quads.size();
    // Font space runs down from the block's top; the baseline of line l sits an ascent plus
    // l line heights below it.
    f->LayoutLine(line, fontSize_, {x, metrics.ascent + lineHeight * static_cast<float>(l)}, quads,
                  fontSize_ * pixelsPerUnit);
    // LayoutLine saw only this line's text, so its offsets are moved on by the line's start to
    // index the colours of the whole text.
    for (size_t q = first; q < quads.size(); ++q) quads[q].textOffset += lines[l].first;
  }
  for (const GlyphQuad& q : quads) {
    const Color c = flat.colors[std::min(q.textOffset, flat.colors.size() - 1)] * tint;
    // Font space has y down and the rectangle y up, so the quad's min and max y change places, and
    // the texture's v with them. With top at 80, a glyph from 5 to 15 covers 65 to 75.
    const Vec2 min(r.x + q.min.x, top - q.max.y), max(r.x + q.max.x, top - q.min.y);
    mesh.AddQuad(q.texture, min, max, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, c);
  }
}

}  // namespace engine
