#pragma once
#include "engine/physics/joint.h"

namespace engine {

/// Holds the body rigidly to the connected one (or to the world).
class FixedJoint : public Joint {
 public:
  static void Describe(TypeBuilder<FixedJoint>& t);
};

}  // namespace engine
