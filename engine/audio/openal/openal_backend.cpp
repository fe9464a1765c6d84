// OpenAL Soft: one buffer per clip (made on its first play), one source per sound that plays.
// A stopped sound's source is kept for the next sound: making a source is costly in a browser,
// whose OpenAL makes the WebAudio nodes of each source anew.
#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/audio_backend.h"
#include "engine/audio/openal/openal_library.h"
#include "engine/core/debug.h"

namespace engine {
namespace {
// Holds the process's error output closed while it lives. Looking for a sound device on a
// machine without one makes the system's sound libraries print lines of their own; the mixer
// says it in one line instead.
class QuietErrorOutput {
 public:
  // The duplicate remembers where error output went; descriptor 2 is then pointed at /dev/null. If
  // either call fails, output stays as it was. This holds for the whole process, so lines other
  // threads write meanwhile are lost too.
  QuietErrorOutput() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietErrorOutput() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietErrorOutput(const QuietErrorOutput&) = delete;
  QuietErrorOutput& operator=(const QuietErrorOutput&) = delete;

 private:
  int saved_;
};

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    for (auto& [sound, source] : sources_) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    if (!idle_.empty()) alDeleteSources(static_cast<ALsizei>(idle_.size()), idle_.data());
    for (auto& [clipId, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  uint32_t Start(const AudioClip& clip, float volume, float pitch, bool loop) override {
    const ALuint buffer = BufferOf(clip);
    if (buffer == 0) return 0;
    const ALuint source = TakeSource();
    if (source == 0) {
      WarnOnce("cannot make another OpenAL source; a sound is dropped");
      return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    const uint32_t sound = ++next_;
    sources_[sound] = source;
    return sound;
  }
  void SetVolume(uint32_t sound, float volume) override {
    if (ALuint s = SourceOf(sound)) alSourcef(s, AL_GAIN, volume);
  }
  void SetPitch(uint32_t sound, float pitch) override {
    if (ALuint s = SourceOf(sound)) alSourcef(s, AL_PITCH, pitch);
  }
  void SetLoop(uint32_t sound, bool loop) override {
    if (ALuint s = SourceOf(sound)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  void Stop(uint32_t sound) override {
    auto it = sources_.find(sound);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    if (idle_.size() < kIdleSourcesKept)
      idle_.push_back(it->second);
    else
      alDeleteSources(1, &it->second);
    sources_.erase(it);
  }

 private:
  static constexpr size_t kIdleSourcesKept = 32;

  // A kept source, or a new one; 0 when OpenAL makes no more.
  ALuint TakeSource() {
    if (!idle_.empty()) {
      const ALuint source = idle_.back();
      idle_.pop_back();
      return source;
    }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Sounds are not placed in space: they play at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
  }

  // Gives 0 for an id that is not there, such as a stopped sound or the 0 of a failed Start; the
  // setters then do nothing.
  ALuint SourceOf(uint32_t sound) const {
    auto it = sources_.find(sound);
    return it == sources_.end() ? 0 : it->second;
  }
  ALuint BufferOf(const AudioClip& clip) {
    auto it = buffers_.find(clip.clipId());
    // A stored 0 counts as found, so a clip that OpenAL refused is neither tried nor warned about
    // again.
    if (it != buffers_.end()) return it->second;
    ALenum format;
    // One channel is mono and anything else is taken as stereo; likewise 8 bits, and anything else
    // as 16.
    if (clip.channels() == 1)
      format = clip.bitsPerSample() == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    else
      format = clip.bitsPerSample() == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size()),
                 clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      Debug::Warn("audio", "OpenAL refused the samples of " + clip.name());
      buffers_[clip.clipId()] = 0;
      return 0;
    }
    buffers_[clip.clipId()] = buffer;
    return buffer;
  }
  // Running out of sources can happen on every new sound, so it is said once for each back end.
  void WarnOnce(const std::string& line) {
    if (warned_) return;
    warned_ = true;
    Debug::Warn("audio", line);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<uint64_t, ALuint> buffers_;
  std::unordered_map<uint32_t, ALuint> sources_;
  std::vector<ALuint> idle_;  // stopped, for the next sounds
  uint32_t next_ = 0;
  bool warned_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string& error) {
  std::string why;
  if (!LoadOpenAl(why)) {
    error = "no sound device can be opened without OpenAL (" + why + ")";
    return nullptr;
  }
  ALCdevice* device = nullptr;
  {
    // The block ends the silence as soon as the open call returns; later messages come out as
    // usual.
    QuietErrorOutput quiet;
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    error = "no sound device opens";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Until the back end is made at the end, nothing else owns the device or the context, so a
  // failure here gives both back: first the context, then the device.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device gives no OpenAL context";
    return nullptr;
  }
  const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Debug::Log(std::string("audio: OpenAL on ") + (deviceName ? deviceName : "the default device"));
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
