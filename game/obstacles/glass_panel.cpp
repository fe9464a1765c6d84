#include "game/obstacles/glass_panel.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"

namespace game {

void GlassPanel::Describe(engine::TypeBuilder<GlassPanel>& t) {
  t.Field("playerLayer", &GlassPanel::playerLayer)
      .Between(0, 31)
      .Field("opponentLayer", &GlassPanel::opponentLayer)
      .Between(0, 31)
      .Field("explosionRadius", &GlassPanel::explosionRadius)
      .AtLeast(0)
      .Field("explosionForce", &GlassPanel::explosionForce)
      .AtLeast(0)
      .Field("upwardsForce", &GlassPanel::upwardsForce)
      .Field("wholeObjectGFX", &GlassPanel::wholeObjectGFX)
      .Field("parts", &GlassPanel::parts)
      .Field("hit", &GlassPanel::hit)
      .State();
}

void GlassPanel::OnTriggerEnter(engine::Collider& other) {
  if (hit) return;
  const int layer = other.gameObject()->layer();
  if (layer != playerLayer && layer != opponentLayer) return;
  hit = true;
  if (wholeObjectGFX) wholeObjectGFX->gameObject()->SetActive(false);
  // Just behind the panel, so that the shards fly on the way the race goes.
  const engine::Vec3 centre = node().position() + engine::Vec3(0.0f, 0.0f, -1.0f);
  for (engine::Rigidbody* shard : parts) {
    if (!shard) continue;
    shard->gameObject()->SetActive(true);
    shard->AddExplosionForce(explosionForce, centre, explosionRadius, upwardsForce,
                             engine::ForceMode::Impulse);
    StartCoroutine(RemoveBody(shard));
  }
}

engine::Coroutine GlassPanel::RemoveBody(engine::Weak<engine::Rigidbody> shard) {
  co_await engine::WaitForSeconds(2.0);
  engine::Rigidbody* body = shard.alive();
  if (!body) co_return;
  // The shard stays where its body left it, which may be in the air where it caught on a
  // character: left solid, it would be an invisible wall that holds that character there.
  for (engine::Collider* collider : body->gameObject()->GetComponents<engine::Collider>())
    collider->SetEnabled(false);
  engine::Destroy(body);
}

}  // namespace game
