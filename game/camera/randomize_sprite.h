#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// Gives the picture on its object a sprite drawn at random from a list, once at creation: the
/// interface image when there is one, else the sprite drawer.
class RandomizeSprite : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RandomizeSprite>& t);
  void Awake() override;

 private:
  void Randomize();

  engine::Image* img = nullptr;
  engine::SpriteRenderer* spriteRend = nullptr;
  std::vector<engine::Sprite*> spriteList;
};

}  // namespace game
