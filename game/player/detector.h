#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
}

namespace game {

/// A ray probe: each frame (and on Detect) casts a ray, by default 25 units straight down from a
/// point 1 unit ahead of its object and half a unit above it, and remembers what it hit.
class Detector : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Detector>& t);

  /// Probes once a frame.
  void Update() override;
  /// Casts the ray now and records the result.
  void Detect();

  /// The ray's direction as set (the cast normalises it).
  engine::Vec3 RayDirection() const { return rayDirection; }
  /// The check direction's components (right, up, forward) as set.
  engine::Vec3 CheckDirection() const { return engine::Vec3(checkDirX, checkDirY, checkDirZ); }
  /// True when the last ray hit something.
  bool HasDetected() const { return objectDetected; }
  /// The object whose collider the last ray hit, or null.
  engine::GameObject* DetectedGO() const { return detectedGO.alive(); }
  /// Where the last ray started, in world space.
  engine::Vec3 RayStart() const { return rayStart_; }

 private:
  float checkDistance = 1.0f;
  std::vector<int> objectLayer;
  float checkDirX = 0.0f;
  float checkDirY = 0.0f;
  float checkDirZ = 1.0f;
  engine::Vec3 rayDirection{0.0f, -1.0f, 0.0f};
  float rayLength = 25.0f;
  bool debug = false;
  engine::Color rayDebugColor{1.0f, 0.0f, 0.0f, 1.0f};
  bool useGlobalDirection = false;
  bool objectDetected = false;
  engine::Weak<engine::GameObject> detectedGO;

  engine::Vec3 rayStart_{0.0f};
  bool warnedNoDebugLines_ = false;
};

}  // namespace game
