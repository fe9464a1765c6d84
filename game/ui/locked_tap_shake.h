#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// A button that can be locked (a level not reached yet): while its Button is not interactable
/// its lock icon shows, and a tap on it shakes it sideways for a moment (real time) and plays the
/// general sound, so that the tap is answered rather than ignored.
class LockedTapShake : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LockedTapShake>& t);

  /// Shows or hides the lock icon, starts a shake on a tap while locked, moves the shake on.
  void Update() override;
  /// Puts the button back where it stood when a shake is cut short.
  void OnDisable() override;

  /// True while a shake runs.
  bool isShaking() const { return shakeLeft > 0.0f; }

 private:
  bool TappedThisFrame() const;
  void SetOffset(float x);

  engine::GameObject* lockIcon = nullptr;
  float shakeDistance = 16.0f;
  float shakeTime = 0.3f;
  float shakesPerSecond = 7.0f;
  float shakeLeft = 0.0f;
  float restX = 0.0f;
};

}  // namespace game
