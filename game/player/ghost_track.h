#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

/// One run of the player's figure kept as the poses of its bones at a fixed rate: what the best
/// run's ghost plays back. Poses between two samples are interpolated (positions along a line,
/// rotations along the shorter arc). As bytes it is versioned and checked, so a file written by
/// another version of the game, cut short or damaged is refused with the reason.
class GhostTrack {
 public:
  struct BonePose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  /// The version written into every file; a file of another version is refused.
  static constexpr int kVersion = 2;
  /// At most this many samples are kept (longer runs are not stored).
  static constexpr int kMaxSamples = 1500;
  static constexpr int kMaxBones = 64;

  GhostTrack() = default;
  /// An empty track of `boneCount` bones sampled every `sampleSeconds` of race time.
  GhostTrack(int boneCount, float sampleSeconds);

  int boneCount() const { return boneCount_; }
  float sampleSeconds() const { return sampleSeconds_; }
  int sampleCount() const;
  /// Race time from the start to the finish line, in seconds (0 until set).
  float finishSeconds() const { return finishSeconds_; }
  void SetFinishSeconds(float seconds) { finishSeconds_ = seconds; }
  /// The fingerprint of the level's layout the run was flown on (0 until set): a run kept from
  /// another layout of the level would fly through where the hazards stand now.
  uint32_t layout() const { return layout_; }
  void SetLayout(uint32_t layout) { layout_ = layout; }

  /// Adds the poses of every bone at the next sample time (exactly boneCount of them).
  void AppendSample(const std::vector<BonePose>& bones);
  /// The pose of `bone` at `seconds` of race time, held at the first and last samples.
  BonePose PoseAt(int bone, float seconds) const;

  /// The track as bytes (little-endian; rotations kept to 1/32767).
  std::string Encode() const;
  /// The track written by Encode; none with `error` saying what is wrong with the bytes.
  static std::optional<GhostTrack> Decode(const std::string& bytes, std::string& error);

 private:
  int boneCount_ = 0;
  float sampleSeconds_ = 0.1f;
  float finishSeconds_ = 0.0f;
  uint32_t layout_ = 0;
  std::vector<BonePose> poses_;  // sample after sample, each boneCount_ poses
};

}  // namespace game
