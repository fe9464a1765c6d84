#pragma once
#include "engine/core/core.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class GameObject;
struct RaycastHit;
}  // namespace engine

namespace game {

class Jetpack;

/// How a pilot reads the track ahead: its cruising height, its look-ahead and the size of the
/// body it keeps clear of obstacles.
struct FlightLineTuning {
  float cruiseHeight = 2.6f;
  float minHeight = 1.3f;
  float lookAheadSeconds = 1.1f;
  float minLookAhead = 3.0f;
  float maxLookAhead = 25.0f;
  float heightProbeStep = 0.4f;
  float bodyHalfHeight = 0.75f;
  float bodyHalfWidth = 0.35f;
  int playerLayer = 9;
  int botLayer = 16;
  float predictSeconds = 0.3f;  // how far ahead in time the height is judged
  float holdBand = 0.2f;        // half the band around the target in which the thrust keeps on
  float heatLimit = 0.8f;       // share of the heat capacity from which it glides
};

/// The line a character flies through what lies ahead, read with physics rays along the track:
/// the height to aim for, clear of the obstacles within its look-ahead and above the deadly
/// floors. Shared by the built-in player and the bots' pilot; it holds no state of a flight.
class FlightLine {
 public:
  explicit FlightLine(const FlightLineTuning& tuning = {}) : tuning_(tuning) {}

  /// The height to aim for, given where the hip is and how it moves; `maxHeight` is the height
  /// above which the thrust is reduced.
  float TargetHeight(const engine::Vec3& hip, const engine::Vec3& velocity, float maxHeight) const;
  /// Whether a character flying at `height` would meet an obstacle within `distance` ahead of
  /// `hip` (gems, the finish and the characters themselves do not count).
  bool BlockedAhead(const engine::Vec3& hip, float height, float distance) const;
  /// The lowest height that clears every deadly or armor-breaking floor within `distance`.
  float FloorHazardHeight(const engine::Vec3& hip, float distance) const;
  /// Whether to fire now, flying towards `target` as a thumb does: on below the band around it,
  /// off above it, the same inside it as `firing` was; gliding once the heat reaches the limit
  /// unless the fall would end low, and never while the jetpack is locked.
  bool Thrust(bool firing, const engine::Vec3& hip, const engine::Vec3& velocity, float target,
              const Jetpack& jetpack) const;
  /// Whether touching `object` costs armor, blows the character away or ends the run.
  static bool Hurts(const engine::GameObject* object);

  const FlightLineTuning& tuning() const { return tuning_; }

 private:
  /// Whether a ray's hit is something to fly around (what hurts, and solid obstacles).
  bool InTheWay(const engine::RaycastHit& hit) const;
  /// Whether a collider on a layer of `mask` whose bounds meet lo..hi is in the way.
  bool AnyInTheWay(const engine::Vec3& lo, const engine::Vec3& hi, engine::LayerMask mask) const;
  engine::LayerMask ObstacleMask() const;

  FlightLineTuning tuning_;
};

}  // namespace game
