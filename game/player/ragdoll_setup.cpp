/*
 * Switches a set of bodies and one collider between two opposite states: Start selects the posed
 * one, StartRagdoll the free one, and nothing here switches back.
 */
#include "game/player/ragdoll_setup.h"

#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace game {

void RagdollSetup::Describe(engine::TypeBuilder<RagdollSetup>& t) {
  t.Field("bones", &RagdollSetup::bones)
      .Field("animator", &RagdollSetup::animator)
      .Field("characterCollider", &RagdollSetup::characterCollider)
      .Action("StartRagdoll", &RagdollSetup::StartRagdoll);
}

void RagdollSetup::Start() {
  EnableRagdoll(false);
  // The animator poses the kinematic bones: it runs from here until the ragdoll starts.
  if (animator) animator->SetEnabled(true);
}

void RagdollSetup::StartRagdoll() {
  EnableRagdoll(true);
  if (animator) animator->SetEnabled(false);
}

void RagdollSetup::EnableRagdoll(bool tof) {
  if (characterCollider) characterCollider->SetEnabled(!tof);
  for (engine::Rigidbody* bone : bones) {
    if (!bone) continue;
    bone->SetIsKinematic(!tof);
    bone->SetUseGravity(tof);
    // Cleared only on release, after the bone has stopped being kinematic, so the ragdoll starts
    // from rest.
    if (tof) bone->SetVelocity(engine::Vec3(0.0f));
  }
}

}  // namespace game
