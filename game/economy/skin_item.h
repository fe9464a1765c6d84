#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Sprite;
}

namespace game {

/// One skin of the shop.
struct SkinItem {
  static void Describe(engine::RecordBuilder<SkinItem>& t);

  /// Identifies the skin when a random unlock is applied.
  std::string name;
  /// Shown on the skin's shop button once unlocked.
  engine::Sprite* image = nullptr;
  /// Shown on the button while the skin is locked (its silhouette); none shows the shop's
  /// locker picture at half opacity.
  engine::Sprite* lockedImage = nullptr;
  bool unlocked = false;
  engine::Color mainColor{1.0f};
};

}  // namespace game
