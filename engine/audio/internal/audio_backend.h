#pragma once
// The mixer's back ends. Only the back-end folders (openal/, silent/) know what lies beneath.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// Starts a sound; returns the back end's id for it (0 when it could not start).
  virtual uint32_t Start(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void SetVolume(uint32_t sound, float volume) = 0;
  virtual void SetPitch(uint32_t sound, float pitch) = 0;
  virtual void SetLoop(uint32_t sound, bool loop) = 0;
  /// Stops a sound and frees what it held.
  virtual void Stop(uint32_t sound) = 0;
};

/// Plays nothing; the mixer keeps its records all the same.
std::unique_ptr<AudioBackend> CreateSilentBackend();
/// The default OpenAL device; null (with the reason in `error`) when none opens.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string& error);

}  // namespace engine
