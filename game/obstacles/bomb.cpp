#include "game/obstacles/bomb.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "game/obstacles/direction.h"
#include "game/services/sfx_controller.h"

namespace game {

void Bomb::Describe(engine::TypeBuilder<Bomb>& t) {
  t.Field("collideWith", &Bomb::collideWith)
      .Between(0, 31)
      .Field("explosionForce", &Bomb::explosionForce)
      .AtLeast(0)
      .Field("explosionEffectTemplate", &Bomb::explosionEffectTemplate)
      .Field("exploded", &Bomb::exploded)
      .State();
}

void Bomb::OnTriggerEnter(engine::Collider& other) {
  const int layer = other.gameObject()->layer();
  if (std::find(collideWith.begin(), collideWith.end(), layer) != collideWith.end()) Explode(other);
}

void Bomb::Explode(engine::Collider& other) {
  // Only a body on the entering object itself: a bone's collider on a child of the bone does
  // not set the bomb off, and the bomb stays armed.
  engine::Rigidbody* body = other.gameObject()->GetComponent<engine::Rigidbody>();
  if (!body || exploded) return;
  exploded = true;
  if (SFXController::instance) SFXController::instance->Explosion();
  body->AddForce(Direction(node().position(), other.node().position()) * explosionForce,
                 engine::ForceMode::Impulse);
  if (explosionEffectTemplate) {
    engine::GameObject* effect =
        explosionEffectTemplate->Instantiate(node().position(), engine::Quat(1, 0, 0, 0));
    if (effect) engine::Destroy(effect, 2.0f);
  }
  engine::Destroy(gameObject(), 0.1f);
}

}  // namespace game
