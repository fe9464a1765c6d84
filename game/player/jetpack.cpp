#include "game/player/jetpack.h"

#include "engine/physics/rigidbody.h"

namespace game {

void Jetpack::Describe(engine::TypeBuilder<Jetpack>& t) {
  t.Field("canMove", &Jetpack::canMove)
      .Field("bones", &Jetpack::bones)
      .Action("Enable", &Jetpack::Enable)
      .Action("ClearRagdollVelocity", &Jetpack::ClearRagdollVelocity);
}

void Jetpack::Enable(bool tof) { canMove = tof; }

void Jetpack::ClearRagdollVelocity() {
  for (engine::Rigidbody* bone : bones)
    if (bone) bone->SetVelocity(engine::Vec3(0.0f));
}

}  // namespace game
