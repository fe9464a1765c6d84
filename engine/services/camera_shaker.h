#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/single.h"
#include "engine/data/registry_fwd.h"

namespace engine {

/// Shakes the camera it sits on. Each shake is smooth noise on position and rotation that fades
/// in, then out. The offset is added after the camera's own motion for the frame (camera
/// effects) and taken away at the start of the next frame, so whatever moves the camera never
/// sees it. Shakes run on game time.
class CameraShaker : public Component {
 public:
  /// The shaker of the scene (the last one awoken); null when there is none.
  static inline Single<CameraShaker> instance;

  static void Describe(TypeBuilder<CameraShaker>& t);
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Starts one shake: `magnitude` is its strength (position offset = magnitude x
  /// positionInfluence, rotation in degrees = magnitude x rotationInfluence, at full strength),
  /// `roughness` how fast it trembles, and it fades in over `fadeInTime` seconds and out over
  /// `fadeOutTime` seconds. Shakes that overlap add up.
  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  /// Shakes still running.
  int ActiveShakes() const { return static_cast<int>(shakes_.size()); }
  /// The offset added this frame (zero outside the camera-effects window).
  Vec3 positionOffset() const { return appliedPosition_; }
  Vec3 rotationOffset() const { return appliedRotation_; }

  /// Adds the offset of every live shaker (the services module's CameraEffects).
  static void ApplyAll();
  /// Takes the offsets away again (the services module's RemoveCameraEffects).
  static void RemoveAll();

 private:
  struct Shake {
    float magnitude;
    float roughness;
    float fadeIn;
    float fadeOut;
    float age = 0.0f;
    float tick = 0.0f;  // noise time
    Vec3 seed;
  };
  void Apply();
  void Remove();

  Vec3 positionInfluence{0.15f, 0.15f, 0.15f};
  Vec3 rotationInfluence{1.0f, 1.0f, 1.0f};

  std::vector<Shake> shakes_;
  int shakesStarted_ = 0;
  bool applied_ = false;
  Vec3 savedPosition_{0.0f};
  Quat savedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t appliedVersion_ = 0;
  Vec3 appliedPosition_{0.0f};
  Vec3 appliedRotation_{0.0f};
};

}  // namespace engine
