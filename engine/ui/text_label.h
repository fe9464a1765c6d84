#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"
#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

/// A piece of a text in one colour.
struct TextRun {
  std::string text;
  Color color{1.0f};
  bool operator==(const TextRun& o) const { return text == o.text && color == o.color; }
};

/// A text on the interface. "\n" breaks a line; long lines wrap at word boundaries inside the
/// rectangle when wordWrap is on. With richText, `<color=name>` (white, black, red, green, blue,
/// yellow, orange, ...), `<color=#RRGGBB>` and `<color=#RRGGBBAA>` colour the text up to the
/// matching `</color>` (tags nest). A tag that is unknown or broken is shown as it is written:
/// an unknown colour or tag, a tag without its ">", an opening tag that is never closed and a
/// closing tag with nothing open. The label's colour colours the rest, and its alpha fades
/// the tagged parts too. fontSize is in canvas units; the font defaults to Font::Default().
class TextLabel : public Graphic {
 public:
  static void Describe(TypeBuilder<TextLabel>& t);

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  /// The font it draws with (the default font when none was set; null when none is installed).
  Font* font() const;
  void SetFont(Font* font) { font_ = font; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool richText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }
  bool wordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on) { wordWrap_ = on; }

  /// The text as coloured runs, tags applied (or the whole text in the label's colour without
  /// richText).
  std::vector<TextRun> Runs() const;
  /// The runs of a rich text whose untagged parts have `baseColor`. Runs are never empty; line
  /// breaks stay inside them.
  static std::vector<TextRun> ParseRichText(const std::string& text, const Color& baseColor);
  /// A colour by name ("red") or hex ("#RRGGBB", "#RRGGBBAA"); false for anything else.
  static bool ParseColor(const std::string& value, Color& out);
  /// The visible text, tags removed.
  std::string plainText() const;

  using Graphic::BuildMesh;
  void BuildMesh(UiMesh& mesh, const UiRect& rect, const Color& tint,
                 float pixelsPerUnit) const override;

 private:
  void Layout(UiMesh& mesh, const Font& font, const UiRect& rect, const Color& tint,
              float pixelsPerUnit) const;

  std::string text_;
  Font* font_ = nullptr;
  float fontSize_ = 40.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool richText_ = true;
  bool wordWrap_ = true;
  float lineSpacing_ = 1.0f;

  // The triangles of the last build and what they were built from: labels change seldom and
  // are drawn every frame.
  struct Built {
    std::string text;
    const Font* font = nullptr;
    float fontSize = 0.0f, lineSpacing = 0.0f, pixelsPerUnit = 0.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = false, wordWrap = false;
    Color color{0.0f}, tint{0.0f};
    UiRect rect;
    UiMesh mesh;
    bool valid = false;
  };
  mutable Built built_;
};

}  // namespace engine
