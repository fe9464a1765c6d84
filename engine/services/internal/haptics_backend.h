#pragma once
// The rumble device under Haptics; only sdl/ knows what lies beneath.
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

/// The first SDL haptic device that can rumble; null (with the reason in `error`) without one.
std::unique_ptr<HapticsBackend> OpenSdlHaptics(std::string& error);

}  // namespace engine
