// Rumble through the browser's vibration call, where the browser has one (phones' Chrome and
// Firefox; not Safari).
#include <emscripten.h>

#include "engine/services/internal/haptics_backend.h"

namespace engine {
namespace {
// clang-format off
EM_JS(int, overheat_can_vibrate, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
EM_JS(int, overheat_vibrate, (int ms), {
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

int MillisecondsOf(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return 15;
    case HapticPattern::Success:
      return 80;
    case HapticPattern::Warning:
      return 120;
    case HapticPattern::Failure:
      return 200;
    case HapticPattern::MediumImpact:
      return 40;
    case HapticPattern::RigidImpact:
      return 25;
  }
  return 40;
}

class WebHaptics final : public HapticsBackend {
 public:
  bool Play(HapticPattern pattern) override {
    return overheat_vibrate(MillisecondsOf(pattern)) != 0;
  }
};
}  // namespace

std::unique_ptr<HapticsBackend> OpenHapticsDevice(std::string& error) {
  if (!overheat_can_vibrate()) {
    error = "this browser has no vibration call";
    return nullptr;
  }
  return std::make_unique<WebHaptics>();
}

}  // namespace engine
