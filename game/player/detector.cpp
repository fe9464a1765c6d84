/*
 * Casts one ray per frame from a point offset from the object and keeps the outcome until the next
 * cast. The object's axes, or the world's, place the start point only; rayDirection is used as a
 * world direction either way.
 */
#include "game/player/detector.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"

namespace game {

void Detector::Describe(engine::TypeBuilder<Detector>& t) {
  t.Field("checkDistance", &Detector::checkDistance)
      .AtLeast(0)
      .Field("objectLayer", &Detector::objectLayer)
      .Between(0, 31)
      .Field("checkDirX", &Detector::checkDirX)
      .Field("checkDirY", &Detector::checkDirY)
      .Field("checkDirZ", &Detector::checkDirZ)
      .Field("rayDirection", &Detector::rayDirection)
      .Field("rayLength", &Detector::rayLength)
      .AtLeast(0)
      .Field("debug", &Detector::debug)
      .Field("rayDebugColor", &Detector::rayDebugColor)
      .Field("useGlobalDirection", &Detector::useGlobalDirection)
      .Action("Detect", &Detector::Detect);
}

void Detector::Update() { Detect(); }

void Detector::Detect() {
  const engine::Node& n = node();
  const engine::Vec3 forward = useGlobalDirection ? engine::kForward : n.forward();
  const engine::Vec3 up = useGlobalDirection ? engine::kUp : n.up();
  const engine::Vec3 right = useGlobalDirection ? engine::kRight : n.right();
  engine::Vec3 check = forward * checkDirZ + up * checkDirY + right * checkDirX;
  const float checkLength = glm::length(check);
  // Only the direction of the three parts counts, and checkDistance sets the reach: right 3 and
  // forward 4 at distance 1 start the ray 0.6 right and 0.8 ahead. All zeros skip the division and
  // leave just the lift.
  if (checkLength > 0.0f) check /= checkLength;
  // The half-unit lift is along world up whatever the axes, so a tilted object still probes
  // from above its own height.
  rayStart_ = n.position() + check * checkDistance + engine::Vec3(0.0f, 0.5f, 0.0f);
  if (debug && !warnedNoDebugLines_) {
    warnedNoDebugLines_ = true;
    engine::Debug::Warn(
        "game", "Detector on " + gameObject()->name() + ": debug rays are not drawn in this build");
  }
  engine::RaycastHit hit;
  // The length test comes first because normalising a zero vector divides by zero; such a
  // direction counts as a miss.
  const bool found =
      glm::length(rayDirection) > 0.0f &&
      engine::Physics::Raycast(rayStart_, glm::normalize(rayDirection), hit, rayLength,
                               engine::LayerMask::FromLayers(objectLayer));
  objectDetected = found;
  // A miss clears the object of the previous cast.
  detectedGO = found ? hit.gameObject : nullptr;
}

}  // namespace game
