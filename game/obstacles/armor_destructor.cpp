/*
 * Turns a touch by an object on playerLayer into an armor knock-off. Collisions and trigger
 * entries both end in Contact, which checks layer, cooldown and ArmorPart before it detaches the
 * model and pushes the bone. Update and Contact share the timer.
 */
#include "game/obstacles/armor_destructor.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/services/services.h"
#include "game/obstacles/armor_part.h"
#include "game/obstacles/direction.h"
#include "game/services/sfx_controller.h"

namespace game {

void ArmorDestructor::Describe(engine::TypeBuilder<ArmorDestructor>& t) {
  t.Field("playerLayer", &ArmorDestructor::playerLayer)
      .Between(0, 31)
      .Field("cooldown", &ArmorDestructor::cooldown)
      .AtLeast(0)
      .Field("timer", &ArmorDestructor::timer)
      .State()
      .Field("pushForce", &ArmorDestructor::pushForce)
      .AtLeast(0);
}

void ArmorDestructor::Start() { timer = cooldown; }

void ArmorDestructor::Update() { timer += engine::Time::deltaTime(); }

void ArmorDestructor::OnCollisionEnter(engine::Collision& collision) {
  Contact(collision.gameObject);
}

void ArmorDestructor::OnTriggerEnter(engine::Collider& other) { Contact(other.gameObject()); }

void ArmorDestructor::Contact(engine::GameObject* obj) {
  if (!obj || obj->layer() != playerLayer) return;
  // With cooldown 1, Start sets the timer to 1 and the first touch passes; 0.5 s after a
  // knock-off, 0.5 < 1 rejects the touch, sound included.
  if (timer < cooldown) return;
  ArmorPart* part = obj->GetComponent<ArmorPart>();
  if (!part) return;
  if (!part->IsDestroyed()) {
    part->DestroyArmor();
    timer = 0.0f;
    part->Push(Direction(part->node().position(), node().position()) * pushForce);
    if (engine::CameraShaker::instance)
      engine::CameraShaker::instance->ShakeOnce(3.0f, 3.0f, 0.5f, 0.5f);
  }
  // Also reached for a piece already off, which leaves the timer alone.
  if (SFXController::instance) SFXController::instance->Hit();
}

}  // namespace game
