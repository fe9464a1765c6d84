// Rumble on an SDL haptic device. Only SDL's haptic subsystem is started here: the window and
// the rest of SDL belong to the platform.
#include <SDL.h>

#include "engine/platform/sdl/sdl_library.h"
#include "engine/services/internal/haptics_backend.h"

namespace engine {
namespace {
struct Rumble {
  float strength;  // 0..1
  Uint32 ms;
};

// Strength and length vary separately: RigidImpact is the strongest but lasts 25 ms, while Failure
// is a little weaker and lasts 200 ms.
Rumble RumbleOf(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return {0.2f, 15};
    case HapticPattern::Success:
      return {0.5f, 80};
    case HapticPattern::Warning:
      return {0.6f, 120};
    case HapticPattern::Failure:
      return {0.8f, 200};
    case HapticPattern::MediumImpact:
      return {0.5f, 40};
    case HapticPattern::RigidImpact:
      return {0.9f, 25};
  }
  return {0.5f, 40};
}

// Owns the opened device and also the haptic subsystem start made by OpenHapticsDevice; the
// destructor gives back both.
class SdlHaptics final : public HapticsBackend {
 public:
  explicit SdlHaptics(SDL_Haptic* device) : device_(device) {}
  ~SdlHaptics() override {
    // The device is closed while its subsystem is still running.
    SDL_HapticClose(device_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  bool Play(HapticPattern pattern) override {
    const Rumble r = RumbleOf(pattern);
    return SDL_HapticRumblePlay(device_, r.strength, r.ms) == 0;
  }

 private:
  SDL_Haptic* device_;
};
}  // namespace

std::unique_ptr<HapticsBackend> OpenHapticsDevice(std::string& error) {
  std::string why;
  if (!LoadSdl(why)) {
    error = "no haptics subsystem (" + why + ")";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    error = std::string("no haptics subsystem (") + SDL_GetError() + ")";
    return nullptr;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (!device) continue;
    // Supporting rumble is not enough, it must also be initialised before it can play. On success
    // the device and the running subsystem pass to the returned object.
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
      return std::make_unique<SdlHaptics>(device);
    // A device that cannot rumble is closed before the next one is tried.
    SDL_HapticClose(device);
  }
  // No SdlHaptics exists to balance the SDL_InitSubSystem above, so it is done here.
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  error = "no haptic device that can rumble";
  return nullptr;
}

}  // namespace engine
