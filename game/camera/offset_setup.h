#pragma once
#include "engine/data/registry_fwd.h"

namespace game {

/// One camera set-up: the camera's offset from its target (world axes) and its world rotation
/// as Euler angles in degrees.
struct OffsetSetup {
  static void Describe(engine::RecordBuilder<OffsetSetup>& t);

  float xOffset = 0.0f;
  float yOffset = 0.0f;
  float zOffset = 0.0f;
  float xRotationOffset = 0.0f;
  float yRotationOffset = 0.0f;
  float zRotationOffset = 0.0f;
};

}  // namespace game
