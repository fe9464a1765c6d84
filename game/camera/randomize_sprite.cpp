#include "game/camera/randomize_sprite.h"

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace game {

void RandomizeSprite::Describe(engine::TypeBuilder<RandomizeSprite>& t) {
  t.Field("spriteList", &RandomizeSprite::spriteList);
}

void RandomizeSprite::Awake() {
  img = GetComponent<engine::Image>();
  if (!img) spriteRend = GetComponent<engine::SpriteRenderer>();
  Randomize();
}

void RandomizeSprite::Randomize() {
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
