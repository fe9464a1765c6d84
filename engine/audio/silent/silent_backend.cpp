/*
 * A back end that makes no sound: it hands out ids and ignores volume, pitch, loop and stop
 * requests, as the mixer does the timing. Ids start at 1, since 0 means failure.
 */
#include "engine/audio/internal/audio_backend.h"

namespace engine {
namespace {
class SilentBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  uint32_t Start(const AudioClip&, float, float, bool) override { return ++next_; }
  void SetVolume(uint32_t, float) override {}
  void SetPitch(uint32_t, float) override {}
  void SetLoop(uint32_t, bool) override {}
  void Stop(uint32_t) override {}

 private:
  uint32_t next_ = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> CreateSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine
