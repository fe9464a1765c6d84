#pragma once
#include <functional>

namespace engine {

/// The social-network SDK layer: initialise once per launch, report app activations. Its
/// initialisation completes on the game thread at the next frame (the services module's
/// UpdateServices); everything is logged with the prefix "social".
class SocialSdk {
 public:
  static bool IsInitialized();
  /// Starts initialising; `onComplete` runs on the game thread once it is done (at the next
  /// frame). Asked again while initialising, the callbacks queue; when already initialised,
  /// `onComplete` runs at the next frame as well.
  static void Initialize(std::function<void()> onComplete);
  /// Reports that the app was activated (logged "social: app activated", counted).
  static void ActivateApp();
  /// Activations reported since start (or Reset).
  static int Activations();
  static int InitializeCalls();
  /// Runs the completions that are due (the services module, once per frame).
  static void Update();
  /// Back to not initialised, nothing pending, counters at 0.
  static void Reset();
};

}  // namespace engine
