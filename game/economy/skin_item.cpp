/*
 * Registers the fields of a skin entry under their data names, with the unlocked flag marked as
 * state.
 */
#include "game/economy/skin_item.h"

#include "engine/data/data.h"
#include "engine/render/render.h"

namespace game {

void SkinItem::Describe(engine::RecordBuilder<SkinItem>& t) {
  t.Field("name", &SkinItem::name)
      .Field("image", &SkinItem::image)
      .Field("lockedImage", &SkinItem::lockedImage)
      .Field("unlocked", &SkinItem::unlocked)
      .State()
      .Field("mainColor", &SkinItem::mainColor);
}

}  // namespace game
