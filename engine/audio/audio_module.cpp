/*
 * Ties the mixer to an engine run: starting opens a back end and adds a system that updates and
 * reports on the mixer; stopping undoes both.
 */
#include "engine/audio/audio_module.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace engine {
namespace {
// Ends the sounds whose time is over, once per frame, so back-end sources are freed in time.
class AudioSystem final : public EngineSystem {
 public:
  void UpdateSound() override { Audio::Update(); }
  void WriteReport(Report& report) const override {
    report.Set("audio", "backend", Audio::BackendName());
    // Counts records already let go too: 5000 sounds since ClearPlayed give 5000, though Played
    // holds under 4096.
    report.Set("audio", "sounds_played", static_cast<long long>(Audio::PlayedCount()));
  }
};

class AudioModule final : public EngineModule {
 public:
  const char* name() const override { return "audio"; }
  void RegisterTypes() override { Registry::Get().Register<AudioSource>("AudioSource"); }
  bool Start(Engine& engine, const RunOptions& options) override {
    Audio::Open(options.headless);
    engine.AddSystem(&system_);
    // Without a sound device Open falls back to silence, so this never fails.
    return true;
  }
  void Stop(Engine& engine) override {
    engine.RemoveSystem(&system_);
    Audio::Close();
  }

 private:
  // The engine is given this member's address, so the module must outlive its Stop.
  AudioSystem system_;
};
}  // namespace

std::unique_ptr<EngineModule> CreateAudioModule() { return std::make_unique<AudioModule>(); }

}  // namespace engine
