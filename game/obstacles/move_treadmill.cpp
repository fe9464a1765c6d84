/*
 * Advances a belt material's horizontal texture offset each frame and wraps it, leaving the
 * vertical offset as the material has it.
 */
#include "game/obstacles/move_treadmill.h"

#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"

namespace game {

void MoveTreadmill::Describe(engine::TypeBuilder<MoveTreadmill>& t) {
  t.Field("repeatAt", &MoveTreadmill::repeatAt)
      .Positive()
      .Field("currentOffset", &MoveTreadmill::currentOffset)
      .State()
      .Field("treadmillMat", &MoveTreadmill::treadmillMat)
      .Field("speed", &MoveTreadmill::speed)
      .Require(
          "treadmillMat", [](const MoveTreadmill& m) { return m.treadmillMat != nullptr; },
          "needs the belt's material");
}

void MoveTreadmill::Update() {
  if (!treadmillMat) return;
  const engine::Vec2 offset = treadmillMat->textureOffset();
  currentOffset += speed * engine::Time::unscaledDeltaTime();
  // The remainder is kept rather than reset to 0, so the belt doesn't jump: with repeatAt 1, an
  // offset of 1.02 becomes 0.02.
  if (currentOffset >= repeatAt) currentOffset = std::fmod(currentOffset, repeatAt);
  treadmillMat->SetTextureOffset(engine::Vec2(currentOffset, offset.y));
}

}  // namespace game
