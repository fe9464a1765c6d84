#pragma once
// The rumble device under Haptics; only its back end (sdl/ or web/) knows what lies beneath.
#include <memory>
#include <string>

#include "engine/services/haptics.h"

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  /// Plays a pattern; false when the device refused it.
  virtual bool Play(HapticPattern pattern) = 0;
};

/// The device's rumble: the first SDL haptic device that can rumble, or the browser's vibration
/// call; null (with the reason in `error`) without one.
std::unique_ptr<HapticsBackend> OpenHapticsDevice(std::string& error);

}  // namespace engine
