#include "game/economy/skin_item.h"

#include "engine/render/sprite.h"

namespace game {

void SkinItem::Describe(engine::RecordBuilder<SkinItem>& t) {
  t.Field("name", &SkinItem::name)
      .Field("image", &SkinItem::image)
      .Field("unlocked", &SkinItem::unlocked)
      .Field("mainColor", &SkinItem::mainColor);
}

}  // namespace game
