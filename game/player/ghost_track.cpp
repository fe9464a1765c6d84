/*
 * Holds bone poses sampled at a fixed interval, plays them back by blending neighbouring samples,
 * and converts them to and from a checksummed byte string. The poses lie in one flat vector,
 * sample after sample, with boneCount_ as the stride that appending and lookup share. Encode and
 * Decode must agree on every byte: magic, six header values, poses, checksum. Decode proves the
 * length before it reads a pose, because Reader checks no bounds.
 */
#include "game/player/ghost_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/text_hash.h"

namespace game {

namespace {

const char kMagic[8] = {'O', 'H', 'G', 'H', 'O', 'S', 'T', '\0'};
constexpr size_t kHeaderBytes = sizeof(kMagic) + 4 * 6;
// Three floats and four 16-bit rotation parts make 20 bytes. With the 32-byte header and the
// checksum, 10 bones over 100 samples take 20036 bytes.
constexpr size_t kPoseBytes = 3 * 4 + 4 * 2;
constexpr size_t kChecksumBytes = 4;
constexpr float kRotationScale = 32767.0f;

uint32_t Checksum(const std::string& bytes, size_t length) {
  return engine::TextHash(std::string_view(bytes).substr(0, length));
}

// Lowest byte first by shifting, so the bytes do not depend on the machine's own order: 0x01020304
// goes out as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutF32(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}
void PutI16(std::string& out, int16_t s) {
  const auto v = static_cast<uint16_t>(s);
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

// Reads values in the order the Put functions wrote them, moving on by each one's size. It refers
// to the caller's string, which must outlive it and be long enough for each read.
class Reader {
 public:
  Reader(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
  uint32_t U32() {
    uint32_t v = 0;
    // The unsigned cast matters where char is signed: 0xff would otherwise widen to -1 and set all
    // the higher bits.
    for (int i = 0; i < 4; ++i)
      v |= uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return v;
  }
  float F32() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  int16_t I16() {
    const auto v = static_cast<uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                         (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
    at_ += 2;
    return static_cast<int16_t>(v);
  }

 private:
  const std::string& bytes_;
  size_t at_;
};

// The clamp keeps the scaled value within 16 bits even if rounding left a part a hair over 1. A
// part of 0.5 is stored as 16384.
int16_t RotationPart(float v) {
  return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * kRotationScale));
}

}  // namespace

GhostTrack::GhostTrack(int boneCount, float sampleSeconds)
    : boneCount_(boneCount), sampleSeconds_(sampleSeconds) {}

int GhostTrack::sampleCount() const {
  return boneCount_ > 0 ? static_cast<int>(poses_.size()) / boneCount_ : 0;
}

// Adds exactly boneCount_ poses, filling missing bones with a default pose and dropping extra
// ones; any other number would shift every later sample.
void GhostTrack::AppendSample(const std::vector<BonePose>& bones) {
  for (int i = 0; i < boneCount_; ++i)
    poses_.push_back(i < static_cast<int>(bones.size()) ? bones[i] : BonePose{});
}

// At 0.1 s a sample, 0.25 s falls at 2.5 and blends samples 2 and 3 half and half. Times before
// the start give the first sample, times past the end the last.
GhostTrack::BonePose GhostTrack::PoseAt(int bone, float seconds) const {
  const int samples = sampleCount();
  if (samples == 0 || bone < 0 || bone >= boneCount_) return {};
  const float at = std::fmax(0.0f, seconds / sampleSeconds_);
  const int first = std::min(static_cast<int>(at), samples - 1);
  const int second = std::min(first + 1, samples - 1);
  const float t = first == second ? 0.0f : at - static_cast<float>(first);
  const BonePose& a = poses_[first * boneCount_ + bone];
  const BonePose& b = poses_[second * boneCount_ + bone];
  return {engine::Lerp(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

std::string GhostTrack::Encode() const {
  std::string out(kMagic, sizeof(kMagic));
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(boneCount_));
  PutU32(out, static_cast<uint32_t>(sampleCount()));
  PutF32(out, sampleSeconds_);
  PutF32(out, finishSeconds_);
  PutU32(out, layout_);
  for (const BonePose& pose : poses_) {
    PutF32(out, pose.position.x);
    PutF32(out, pose.position.y);
    PutF32(out, pose.position.z);
    const engine::Quat q = glm::normalize(pose.rotation);
    for (float part : {q.x, q.y, q.z, q.w}) PutI16(out, RotationPart(part));
  }
  // The sum is taken before its own bytes are appended, so it covers everything ahead of it, as
  // Decode expects.
  PutU32(out, Checksum(out, out.size()));
  return out;
}

// Each failed check fills error and returns nothing; on success error is left untouched.
std::optional<GhostTrack> GhostTrack::Decode(const std::string& bytes, std::string& error) {
  // The size is tested first, so the magic comparison and the header reads stay inside the string.
  if (bytes.size() < kHeaderBytes + kChecksumBytes ||
      std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    error = "not a ghost file";
    return std::nullopt;
  }
  Reader header(bytes, sizeof(kMagic));
  const uint32_t version = header.U32();
  if (version != kVersion) {
    error = "written by another version of the game (format " + std::to_string(version) +
            ", this one reads " + std::to_string(kVersion) + ")";
    return std::nullopt;
  }
  const uint32_t bones = header.U32();
  const uint32_t samples = header.U32();
  const float sampleSeconds = header.F32();
  const float finishSeconds = header.F32();
  const uint32_t layout = header.U32();
  if (bones == 0 || bones > kMaxBones || samples == 0 || samples > kMaxSamples) {
    error = "holds " + std::to_string(bones) + " bones and " + std::to_string(samples) +
            " samples (at most " + std::to_string(kMaxBones) + " and " +
            std::to_string(kMaxSamples) + ")";
    return std::nullopt;
  }
  // Widened before multiplying, after both counts have passed their limits.
  const size_t expected = kHeaderBytes + size_t(bones) * samples * kPoseBytes + kChecksumBytes;
  if (bytes.size() != expected) {
    error = "is " + std::to_string(bytes.size()) + " bytes long, not " + std::to_string(expected);
    return std::nullopt;
  }
  if (Reader(bytes, expected - kChecksumBytes).U32() !=
      Checksum(bytes, expected - kChecksumBytes)) {
    error = "is damaged (its checksum does not match)";
    return std::nullopt;
  }
  // PoseAt divides by the sample time, so it must be above zero. NaN would slip through the
  // comparisons alone, hence the finite tests.
  if (!std::isfinite(sampleSeconds) || sampleSeconds <= 0.0f || !std::isfinite(finishSeconds) ||
      finishSeconds < 0.0f) {
    error = "holds a sample time of " + std::to_string(sampleSeconds) + " s and a finish time of " +
            std::to_string(finishSeconds) + " s";
    return std::nullopt;
  }
  GhostTrack track(static_cast<int>(bones), sampleSeconds);
  track.finishSeconds_ = finishSeconds;
  track.layout_ = layout;
  track.poses_.reserve(size_t(bones) * samples);
  Reader body(bytes, kHeaderBytes);
  for (size_t i = 0; i < size_t(bones) * samples; ++i) {
    BonePose pose;
    pose.position.x = body.F32();
    pose.position.y = body.F32();
    pose.position.z = body.F32();
    // Declarators in one declaration are evaluated in order, which matches the x, y, z, w written
    // by Encode. Reads placed directly among the constructor's arguments would have no such
    // guarantee.
    const float x = body.I16() / kRotationScale, y = body.I16() / kRotationScale,
                z = body.I16() / kRotationScale, w = body.I16() / kRotationScale;
    // This constructor takes w first, unlike the stored order.
    const engine::Quat q(w, x, y, z);
    // Rounding leaves the length slightly off 1, so it is divided out below. A length under 0.5,
    // such as four zero parts, is refused before that division.
    const float length = glm::length(q);
    if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) ||
        !std::isfinite(pose.position.z) || length < 0.5f) {
      error = "holds a pose that is not a position and a rotation (sample " +
              std::to_string(i / bones) + ")";
      return std::nullopt;
    }
    pose.rotation = q / length;
    track.poses_.push_back(pose);
  }
  return track;
}

}  // namespace game
