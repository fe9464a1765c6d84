#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"
#include "engine/render/font.h"

namespace engine {

/// Text standing in the 3D scene, in the node's xy plane (read from a camera looking along +z),
/// centred vertically on the node and placed by "alignment" (0 left, 1 centre, 2 right)
/// horizontally. "size" is the height of one line in metres; "font" ("font:...", none: the
/// default font), "color". Lines are separated by '\n'. Drawn in the transparent pass.
class WorldText : public Component {
 public:
  static void Describe(TypeBuilder<WorldText>& t);

  void OnEnable() override;
  void OnDisable() override;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  Font* font() const { return font_; }
  void SetFont(Font* font) { font_ = font; }
  float size() const { return size_; }
  void SetSize(float metres) { size_ = metres; }
  Color color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  TextAlign alignment() const { return alignment_; }
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }

  /// The font drawn with: "font", else Font::Default(); null when none is installed.
  Font* EffectiveFont() const;

  /// Every enabled text on an active object.
  static const std::vector<WorldText*>& all();

 private:
  std::string text_;
  Font* font_ = nullptr;
  float size_ = 1.0f;
  Color color_{1.0f};
  TextAlign alignment_ = TextAlign::Center;
  size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
