#include "game/player/jetpack.h"

#include "engine/physics/rigidbody.h"

namespace game {

void Jetpack::Describe(engine::TypeBuilder<Jetpack>& t) {
  t.Field("canMove", &Jetpack::canMove)
      .Field("bones", &Jetpack::bones)
      .Action("Enable", &Jetpack::Enable)
      .Action("ClearRagdollVelocity", &Jetpack::ClearRagdollVelocity)
      .Action("TurnKinematic", &Jetpack::TurnKinematic);
}

void Jetpack::Enable(bool tof) { canMove = tof; }

void Jetpack::ClearRagdollVelocity() {
  for (engine::Rigidbody* bone : bones)
    if (bone) bone->SetVelocity(engine::Vec3(0.0f));
}

void Jetpack::TurnKinematic(bool tof) {
  for (engine::Rigidbody* bone : bones) {
    if (!bone) continue;
    bone->SetIsKinematic(tof);
    bone->SetUseGravity(!tof);
  }
}

void Jetpack::ApplyForce(const engine::Vec3& force) {
  for (engine::Rigidbody* bone : bones)
    if (bone) bone->AddForce(force, engine::ForceMode::Impulse);
}

}  // namespace game
