/*
 * Turns the bytes of a WAV file into an AudioClip and works out its frame count and length.
 * Loading an asset reads the file and hands it to FromWav, which walks the chunks, checks the
 * format and passes the samples to FromPcm, where the clip is built and gets its id. FromPcm
 * checks nothing itself, so code that calls it directly must give a layout that matches its data.
 * A failed load returns null with the reason in `error`.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so that clips made on different threads still get different ids.
std::atomic<uint64_t> nextClipId{1};

// Each byte goes through uint8_t first, since a plain char may be signed and 0x80 would then
// spread ones over the higher bits. The caller must make sure that four bytes are there.
uint32_t ReadU32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t ReadU16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, const std::string& name,
                                              std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "clip: " + name + ": " + why;
    return nullptr;
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");

  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  size_t at = 12;
  // A chunk header takes 8 bytes: id and size. Fewer bytes left over at the end are ignored.
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + 8;
    // The size is compared with the bytes left rather than added to `body`, so a huge value cannot
    // overflow the sum. The loop condition keeps the subtraction from going below zero.
    if (size > bytes.size() - body) return fail("truncated \"" + id + "\" chunk");
    if (id == "fmt ") {
      if (size < 16) return fail("format chunk too short");
      format = ReadU16(bytes, body);
      channels = ReadU16(bytes, body + 2);
      rate = ReadU32(bytes, body + 4);
      blockAlign = ReadU16(bytes, body + 12);
      bits = ReadU16(bytes, body + 14);
      if (format == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (size < 40) return fail("extensible format chunk too short");
        format = ReadU16(bytes, body + 24);
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("sample data before the format chunk");
      if (format != kFormatPcm)
        return fail("unsupported sample format " + std::to_string(format) + " (only PCM is read)");
      if (channels != 1 && channels != 2)
        return fail("unsupported channel count " + std::to_string(channels) + " (mono or stereo)");
      if (bits != 8 && bits != 16)
        return fail("unsupported sample size " + std::to_string(bits) + " bits (8 or 16)");
      if (rate == 0 || rate > 384000) return fail("bad sample rate " + std::to_string(rate));
      // For 16-bit stereo this must be 2 * 16 / 8 = 4. The checks above make the product at least
      // 1, so blockAlign is not zero in the remainder that follows.
      if (blockAlign != channels * bits / 8) return fail("bad block alignment");
      if (size % blockAlign != 0) return fail("sample data ends inside a sample frame");
      std::vector<uint8_t> data(bytes.begin() + static_cast<long>(body),
                                bytes.begin() + static_cast<long>(body + size));
      // The first data chunk ends the reading; whatever follows it is not looked at.
      return FromPcm(std::move(data), channels, bits, static_cast<int>(rate), name);
    }
    // A chunk of 5 bytes moves on by 6.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return fail(haveFormat ? "no sample data" : "no format chunk");
}

std::unique_ptr<AudioClip> AudioClip::FromPcm(std::vector<uint8_t> data, int channels,
                                              int bitsPerSample, int sampleRate,
                                              const std::string& name) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name;
  clip->channels_ = channels;
  clip->bitsPerSample_ = bitsPerSample;
  clip->sampleRate_ = sampleRate;
  clip->data_ = std::move(data);
  clip->clipId_ = nextClipId++;
  return clip;
}

int64_t AudioClip::frames() const {
  const int frameBytes = channels_ * bitsPerSample_ / 8;
  // Bytes short of a whole frame are not counted. 176400 bytes of 16-bit stereo are 44100 frames,
  // which length() makes one second at 44100 Hz.
  return frameBytes > 0 ? static_cast<int64_t>(data_.size()) / frameBytes : 0;
}

double AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
}

std::unique_ptr<AudioClip> AssetTraits<AudioClip>::Load(const std::string& spec,
                                                        std::string& error) {
  std::string bytes;
  std::string readError;
  if (!Assets::ReadFile(spec, bytes, readError)) {
    error = "clip: " + readError;
    return nullptr;
  }
  return AudioClip::FromWav(bytes, spec, error);
}

}  // namespace engine
