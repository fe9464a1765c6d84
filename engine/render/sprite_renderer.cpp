/*
 * Describes a sprite's drawing settings to the registry and keeps the enabled renderers in one
 * shared list: OnEnable adds the component, OnDisable takes it out by its listIndex_, and all()
 * reads the list.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/data/registry.h"
#include "engine/render/internal/live_list.h"

namespace engine {
namespace {
std::vector<SpriteRenderer*>& SpriteRenderers() { return RunList<SpriteRenderer>(); }
}  // namespace

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite_)
      .Field("color", &SpriteRenderer::color_)
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit_)
      .Field("flipX", &SpriteRenderer::flipX_);
}

void SpriteRenderer::OnEnable() { detail::ListAdd(SpriteRenderers(), this, listIndex_); }

void SpriteRenderer::OnDisable() {
  detail::ListRemove(SpriteRenderers(), listIndex_,
                     [](SpriteRenderer* r) -> size_t& { return r->listIndex_; });
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return SpriteRenderers(); }

Vec2 SpriteRenderer::size() const {
  if (!sprite_) return Vec2(0.0f);
  // The lower limit keeps a zero pixelsPerUnit from dividing; 200 pixels at 100 per unit make 2
  // metres.
  return sprite_->size() / std::max(pixelsPerUnit_, 0.001f);
}

}  // namespace engine
