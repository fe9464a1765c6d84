#pragma once
#include <cstdint>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Bobs its node up and down between two heights around its parent's height, on game time (it
/// stops while the game is frozen). Still until `StartMotion` (or a starting `dir`).
class UpDownMotion : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UpDownMotion>& t);

  /// Takes the range from the parent's world height (a root's parent is the world, at 0).
  void Start() override;
  void Update() override;

  /// Starts the bobbing upwards.
  void StartMotion();

 private:
  float motionSpeed = 0.0f;
  float motionOffset = 0.0f;
  float maxY = 0.0f;
  float minY = 0.0f;
  int32_t dir = 0;
  float baseY = 0.0f;
};

}  // namespace game
