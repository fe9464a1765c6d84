/*
 * Finds the picture component in Awake and then gives it one sprite drawn from the list.
 */
#include "game/camera/randomize_sprite.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace game {

void RandomizeSprite::Describe(engine::TypeBuilder<RandomizeSprite>& t) {
  t.Field("spriteList", &RandomizeSprite::spriteList);
}

void RandomizeSprite::Awake() {
  img = GetComponent<engine::Image>();
  // Looked up only when there is no image, so at most one of the two pointers is set.
  if (!img) spriteRend = GetComponent<engine::SpriteRenderer>();
  Randomize();
}

void RandomizeSprite::Randomize() {
  // With neither component it ends silently, before the list is checked.
  if (!img && !spriteRend) return;
  if (spriteList.empty()) {
    engine::Debug::Warn(
        "game", "RandomizeSprite on " + gameObject()->name() + ": the list of sprites is empty");
    return;
  }
  engine::Sprite* sprite =
      spriteList[engine::Random::Range(0, static_cast<int>(spriteList.size()))];
  if (img)
    img->SetSprite(sprite);
  else
    spriteRend->SetSprite(sprite);
}

}  // namespace game
