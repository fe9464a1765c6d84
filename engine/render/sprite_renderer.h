#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry_fwd.h"
#include "engine/render/sprite.h"

namespace engine {

/// Draws a sprite ("sprite:...") as a picture in the node's xy plane, centred on the node and
/// facing -z (a camera looking along +z sees it the right way round), "pixelsPerUnit" pixels of
/// the sprite to a metre, tinted by "color". Drawn in the transparent pass.
class SpriteRenderer : public Component {
 public:
  static void Describe(TypeBuilder<SpriteRenderer>& t);

  void OnEnable() override;
  void OnDisable() override;

  Sprite* sprite() const { return sprite_; }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  Color color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  /// Size in metres of the sprite as drawn (before the node's scale).
  Vec2 size() const;
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }

  /// Every enabled sprite renderer on an active object.
  static const std::vector<SpriteRenderer*>& all();

 private:
  Sprite* sprite_ = nullptr;
  Color color_{1.0f};
  float pixelsPerUnit_ = 100.0f;
  bool flipX_ = false;
  size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
