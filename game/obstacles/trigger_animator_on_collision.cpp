/*
 * Fires an animator trigger once, when an object on the chosen layer first enters. The opened flag
 * is the only memory between calls, and nothing here clears it.
 */
#include "game/obstacles/trigger_animator_on_collision.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace game {

// The two requirements cover what OnTriggerEnter depends on: an animator to drive and a trigger
// name that isn't empty.
void TriggerAnimatorOnCollision::Describe(engine::TypeBuilder<TriggerAnimatorOnCollision>& t) {
  t.Field("collisionLayer", &TriggerAnimatorOnCollision::collisionLayer)
      .Between(0, 31)
      .Field("opened", &TriggerAnimatorOnCollision::opened)
      .State()
      .Field("doorAnimator", &TriggerAnimatorOnCollision::doorAnimator)
      .Field("triggerName", &TriggerAnimatorOnCollision::triggerName)
      .Require(
          "doorAnimator",
          [](const TriggerAnimatorOnCollision& d) { return d.doorAnimator != nullptr; },
          "needs the animator it opens")
      .Require(
          "triggerName", [](const TriggerAnimatorOnCollision& d) { return !d.triggerName.empty(); },
          "needs the name of the trigger it sets");
}

void TriggerAnimatorOnCollision::OnTriggerEnter(engine::Collider& other) {
  if (opened) return;
  if (other.gameObject()->layer() != collisionLayer) return;
  // Set only after the layer test, so objects on other layers don't use up the single opening.
  opened = true;
  if (doorAnimator) doorAnimator->SetTrigger(triggerName);
}

}  // namespace game
