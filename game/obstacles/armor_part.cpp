/*
 * Detaches an armor model from its bone and throws it. DestroyArmor reports the loss, frees and
 * flings the model, then marks the piece; Push moves only the bone, through the body cached in
 * Awake.
 */
#include "game/obstacles/armor_part.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/obstacles/damage_system.h"

namespace game {

void ArmorPart::Describe(engine::TypeBuilder<ArmorPart>& t) {
  t.Field("key", &ArmorPart::key)
      .Field("gfx", &ArmorPart::gfx)
      .Field("destructionEffect", &ArmorPart::destructionEffect)
      .Field("isDestroyed", &ArmorPart::isDestroyed)
      .State()
      .Field("forceUp", &ArmorPart::forceUp)
      .Field("minSideForce", &ArmorPart::minSideForce)
      .Field("maxSideForce", &ArmorPart::maxSideForce)
      .Require(
          "gfx", [](const ArmorPart& a) { return a.gfx != nullptr; },
          "needs the armor model it knocks off");
}

void ArmorPart::Awake() { boneRB = GetComponent<engine::Rigidbody>(); }

void ArmorPart::DestroyArmor() {
  // DamageSystem ignores losses outside the race, yet the piece still comes off and is marked
  // below.
  if (DamageSystem::instance) DamageSystem::instance->DestroyPart(key);
  if (gfx) {
    gfx->node().SetParent(nullptr, true);
    ApplyRandomizedForce(gfx);
    if (destructionEffect) {
      engine::GameObject* effect =
          destructionEffect->Instantiate(gfx->node().position(), engine::Quat(1, 0, 0, 0));
      if (effect) engine::Destroy(effect, 1.0f);
    }
  }
  isDestroyed = true;
}

void ArmorPart::Push(const engine::Vec3& force) {
  if (boneRB) boneRB->AddForce(force, engine::ForceMode::Impulse);
}

void ArmorPart::ApplyRandomizedForce(engine::GameObject* obj) {
  // A model knocked off twice keeps the body it got the first time.
  engine::Rigidbody* body = obj->GetComponent<engine::Rigidbody>();
  // A model normally has no body while worn, so one is added at the first knock-off.
  if (!body) body = obj->AddComponent<engine::Rigidbody>();
  // Each axis is drawn separately. With the defaults the sideways impulse is at most about 2.1
  // (1.5 on both axes) against 10 upward, so the model mainly rises.
  const float x = engine::Random::Range(minSideForce, maxSideForce);
  const float z = engine::Random::Range(minSideForce, maxSideForce);
  body->AddForce(engine::Vec3(x, forceUp, z), engine::ForceMode::Impulse);
}

}  // namespace game
