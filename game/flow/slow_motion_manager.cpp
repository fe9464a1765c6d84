/*
 * Lowers the time scale for a stretch of real time. StartSlowMotion records the start, length and
 * scale, and Update compares them with the clock each frame. The length starts at zero, so without
 * a slow motion the time counts as elapsed and Update calls Continue.
 */
#include "game/flow/slow_motion_manager.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/flow/game_manager.h"

namespace game {

void SlowMotionManager::Describe(engine::TypeBuilder<SlowMotionManager>& t) {
  t.Field("slowMotionStartedTime", &SlowMotionManager::slowMotionStartedTime)
      .State()
      .Field("slowMotionLength", &SlowMotionManager::slowMotionLength)
      .State()
      .Field("slowMotionScale", &SlowMotionManager::slowMotionScale)
      .State()
      .Action("StartSlowMotion", &SlowMotionManager::StartSlowMotion);
}

SlowMotionManager::~SlowMotionManager() {
  if (instance == this) instance = nullptr;
}

void SlowMotionManager::Awake() { instance = this; }

void SlowMotionManager::StartSlowMotion(float scale, float length) {
  // A call during a running slow motion replaces it: the length counts again from now.
  slowMotionStartedTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  slowMotionLength = length;
  slowMotionScale = scale;
  engine::Time::SetTimeScale(scale);
}

void SlowMotionManager::Update() {
  // Game time would stretch the effect by its own scale: at 0.2, a length of 1 would last five
  // real seconds.
  const double elapsed = engine::Time::realtimeSinceStartup() - slowMotionStartedTime;
  if (elapsed >= slowMotionLength) {
    if (GameManager::instance) GameManager::instance->Continue();
  } else {
    // Set again every frame, so a change of scale made elsewhere does not last until the end of
    // the slow motion.
    engine::Time::SetTimeScale(slowMotionScale);
  }
}

}  // namespace game
