#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/assets.h"

namespace engine {

/// A sound loaded from a WAV file (PCM, 8 or 16 bits, mono or stereo), referenced from data as
/// "clip:sounds/x.wav". The samples stay in memory as the file holds them.
class AudioClip : public Asset {
 public:
  /// Reads a WAV file's bytes; on a bad file returns null with a message naming `name`.
  static std::unique_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& name,
                                            std::string& error);
  /// A clip made by code: `data` holds interleaved little-endian PCM samples.
  static std::unique_ptr<AudioClip> FromPcm(std::vector<uint8_t> data, int channels,
                                            int bitsPerSample, int sampleRate,
                                            const std::string& name);

  /// The file (or name) it came from.
  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int bitsPerSample() const { return bitsPerSample_; }
  int sampleRate() const { return sampleRate_; }
  /// Sample frames (one sample per channel each).
  int64_t frames() const;
  /// Length in seconds at pitch 1.
  double length() const;
  /// Interleaved PCM samples, little-endian (8-bit unsigned, 16-bit signed).
  const std::vector<uint8_t>& data() const { return data_; }
  /// Unique for the life of the process (back ends key their buffers by it).
  uint64_t clipId() const { return clipId_; }

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int bitsPerSample_ = 16;
  int sampleRate_ = 44100;
  std::vector<uint8_t> data_;
  uint64_t clipId_ = 0;
};

template <>
struct AssetTraits<AudioClip> {
  static constexpr const char* kPrefix = "clip";
  /// `spec` is a path under the assets folder.
  static std::unique_ptr<AudioClip> Load(const std::string& spec, std::string& error);
};

}  // namespace engine
