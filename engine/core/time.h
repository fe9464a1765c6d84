#pragma once

namespace engine {

/// Game time and real time, as the frame loop sees them. One global time scale governs game time:
/// frame time = real frame time (capped at maximumDeltaTime) x scale. Physics steps run on game
/// time, so none run at scale 0.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  /// Seconds of game time this frame; inside a physics step, the step's length.
  static float deltaTime();
  /// Seconds of real time this frame.
  static float unscaledDeltaTime();
  /// Length of one physics step in seconds of game time.
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  /// Game time since the engine started.
  static double time();
  /// Real time since the engine started (seconds).
  static double realtimeSinceStartup();
  static float timeScale();
  /// Sets the global time scale; negative values are taken as 0.
  static void SetTimeScale(float scale);
  /// Frames begun since the engine started.
  static long frameCount();
  /// True while the physics steps of a frame run.
  static bool inFixedTimeStep();
};

}  // namespace engine
