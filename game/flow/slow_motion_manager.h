#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Runs a slow motion for a length of real time, then restores normal speed. While no slow
/// motion runs it keeps the time scale at 1 every frame (through GameManager.Continue).
class SlowMotionManager : public engine::Component {
 public:
  static inline engine::Single<SlowMotionManager> instance;
  static void Describe(engine::TypeBuilder<SlowMotionManager>& t);
  ~SlowMotionManager() override;

  void Awake() override;
  void Update() override;

  /// Sets the time scale to `scale` at once, for `length` seconds of real time.
  void StartSlowMotion(float scale, float length);

 private:
  float slowMotionStartedTime = 0.0f;
  float slowMotionLength = 0.0f;
  float slowMotionScale = 1.0f;
};

}  // namespace game
