#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Spins its node about its own axes at `eulerAngles` x `speed` degrees per second, each frame
/// or each physics step, on game time or on real time.
class Rotate : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Rotate>& t);

  void Update() override;
  void FixedUpdate() override;

  float speed = 0.0f;
  engine::Vec3 eulerAngles{0.0f};
  bool unscaled = false;
  bool usePhysicsStep = false;

 private:
  void Turn(float seconds);
};

}  // namespace game
