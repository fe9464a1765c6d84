/*
 * Keeps the enabled texts in one shared list, which OnEnable joins, OnDisable leaves and all()
 * hands out.
 */
#include "engine/render/world_text.h"

#include "engine/core/run_state.h"
#include "engine/data/registry.h"
#include "engine/render/internal/live_list.h"

namespace engine {
namespace {
std::vector<WorldText*>& Texts() { return RunList<WorldText>(); }
}  // namespace

void WorldText::Describe(TypeBuilder<WorldText>& t) {
  t.Field("text", &WorldText::text_)
      .Field("font", &WorldText::font_)
      .Field("size", &WorldText::size_)
      .AtLeast(0)
      .Field("color", &WorldText::color_)
      .Field("alignment", &WorldText::alignment_)
      .Action("SetText", &WorldText::SetText);
}

void WorldText::OnEnable() { detail::ListAdd(Texts(), this, listIndex_); }

void WorldText::OnDisable() {
  // Removal is given the index, not the pointer, so listIndex_ must not be changed while the text
  // is enabled; the lambda lets the helper reach that field in whichever text it needs.
  detail::ListRemove(Texts(), listIndex_, [](WorldText* w) -> size_t& { return w->listIndex_; });
}

const std::vector<WorldText*>& WorldText::all() { return Texts(); }

Font* WorldText::EffectiveFont() const { return font_ ? font_ : Font::Default(); }

}  // namespace engine
