// Rumble through the browser's vibration call, where the browser has one (phones' Chrome and
// Firefox; not Safari). Each pattern is a rhythm of its own (buzz, pause, buzz... in ms), so
// that a success, a warning and a failure feel apart and not only longer or shorter.
#include <emscripten.h>

#include <vector>

#include "engine/services/internal/haptics_backend.h"

namespace engine {
namespace {
// clang-format off
EM_JS(int, overheat_can_vibrate, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
EM_JS(int, overheat_vibrate, (const int* rhythm, int count), {
  var pattern = [];
  for (var i = 0; i < count; ++i) pattern.push(HEAP32[(rhythm >> 2) + i]);
  try { return navigator.vibrate(pattern) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

std::vector<int> RhythmOf(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return {12};
    case HapticPattern::Success:
      return {35, 60, 70};
    case HapticPattern::Warning:
      return {50, 50, 50, 50, 50};
    case HapticPattern::Failure:
      return {140, 90, 220};
    case HapticPattern::MediumImpact:
      return {40};
    case HapticPattern::RigidImpact:
      return {22};
  }
  return {40};
}

class WebHaptics final : public HapticsBackend {
 public:
  bool Play(HapticPattern pattern) override {
    const std::vector<int> rhythm = RhythmOf(pattern);
    return overheat_vibrate(rhythm.data(), static_cast<int>(rhythm.size())) != 0;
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
