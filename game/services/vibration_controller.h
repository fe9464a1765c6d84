#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The game's one entry to haptic feedback: six patterns, and the player's on/off choice kept
/// under "HapticsAllowed" and handed to the haptics library's global switch (so the pattern
/// operations need no check of their own). On iOS the haptics engine is prepared at creation
/// and released when the controller is disabled.
class VibrationController : public engine::Component {
 public:
  static inline engine::Single<VibrationController> instance;
  static void Describe(engine::TypeBuilder<VibrationController>& t);
  ~VibrationController() override;

  /// Publishes the instance, prepares the engine on iOS, reads the switch and applies it.
  void Awake() override;
  void OnDisable() override;

  void MediumVibration();
  void RigidVibration();
  void FailureVibration();
  void SuccessVibration();
  void SelectionVibration();
  void WarningVibration();
  /// True while haptic feedback is on.
  bool AreHapticsAllowed() const { return hapticsAllowed; }
  /// Flips the switch, applies and stores it (1 on, 0 off); returns the new value.
  bool ToggleHaptics();

 private:
  bool hapticsAllowed = false;
  std::string hapticsAllowedKey = "HapticsAllowed";
};

}  // namespace game
