#pragma once
#include <vector>

namespace engine {

enum class HapticPattern { Selection, Success, Warning, Failure, MediumImpact, RigidImpact };

/// One pattern that was asked for.
struct HapticRequest {
  double time = 0.0;  ///< real time since start-up, seconds
  HapticPattern pattern = HapticPattern::Selection;
  bool felt = false;      ///< the global switch let it through to the haptics back end
  bool onDevice = false;  ///< a rumble device played it
};

/// Haptic feedback: six patterns, a global switch, and a record of every request. On desktop a
/// pattern is a rumble on the first SDL haptic device, where there is one (opened by the
/// services module when not headless). On iOS the haptics engine must be initialised before
/// patterns are felt.
class Haptics {
 public:
  static void Play(HapticPattern pattern);
  /// The global switch: while off, requests are recorded and produce nothing.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  /// False on desktop; SetIOSForTesting(true) makes the game believe otherwise.
  static bool IsIOS();
  static void SetIOSForTesting(bool ios);
  /// Prepares the haptics engine (iOS); counted, and harmless elsewhere.
  static void Initialize();
  /// Releases the haptics engine (iOS).
  static void Release();
  /// True between Initialize and Release.
  static bool IsInitialized();
  static int InitializeCount();
  static int ReleaseCount();

  /// Every request since the last ClearRequests.
  static const std::vector<HapticRequest>& Requests();
  static void ClearRequests();
  /// Back to the start state: switch on, not iOS, not initialised, no requests.
  static void Reset();

  /// Opens the first rumble device (the services module, when not headless); false without one.
  static bool OpenDevice();
  static void CloseDevice();
  static bool HasDevice();
};

const char* HapticPatternName(HapticPattern pattern);

}  // namespace engine
