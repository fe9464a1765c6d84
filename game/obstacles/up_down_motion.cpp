/*
 * Moves a node along its local y each frame and reverses dir when a step passes a limit. Start
 * works out both limits once, so a later change of motionOffset doesn't move them.
 */
#include "game/obstacles/up_down_motion.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void UpDownMotion::Describe(engine::TypeBuilder<UpDownMotion>& t) {
  t.Field("motionSpeed", &UpDownMotion::motionSpeed)
      .Field("motionOffset", &UpDownMotion::motionOffset)
      .Field("maxY", &UpDownMotion::maxY)
      .State()
      .Field("minY", &UpDownMotion::minY)
      .State()
      .Field("dir", &UpDownMotion::dir)
      .Between(-1, 1)
      .Field("baseY", &UpDownMotion::baseY)
      .State()
      .Action("StartMotion", &UpDownMotion::StartMotion);
}

void UpDownMotion::Start() {
  const engine::Node* parent = node().parent();
  baseY = parent ? parent->position().y : 0.0f;
  maxY = baseY + motionOffset;
  minY = baseY - motionOffset;
}

void UpDownMotion::Update() {
  const engine::Vec3 local = node().localPosition();
  const float y = local.y + motionSpeed * static_cast<float>(dir) * engine::Time::deltaTime();
  // The step past the limit is still applied and only the next one turns back: with maxY 2, a step
  // of 0.1 from 1.95 writes 2.05 and sets dir to -1.
  if (y > maxY)
    dir = -1;
  else if (y < minY)
    dir = 1;
  node().SetLocalPosition(engine::Vec3(local.x, y, local.z));
}

void UpDownMotion::StartMotion() { dir = 1; }

}  // namespace game
