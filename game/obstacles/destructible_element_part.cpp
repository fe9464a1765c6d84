/*
 * Breaks a piece out of its element when an object on the striking layer enters its trigger. The
 * struck piece tells the element, gathers the pieces around it with a sphere query, releases them
 * through Destruct and releases itself last. Both paths meet in Release, which detaches the piece,
 * starts its shrinking and its switch-off timer and throws its body. SetParent has to run before a
 * strike, because without an element the strike ends once hit is set.
 */
#include "game/obstacles/destructible_element_part.h"

#include <vector>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/services/services.h"
#include "game/obstacles/destructible_element.h"

namespace game {

void DestructibleElementPart::Describe(engine::TypeBuilder<DestructibleElementPart>& t) {
  t.Field("collisionLayer", &DestructibleElementPart::collisionLayer)
      .Between(0, 31)
      .Field("hit", &DestructibleElementPart::hit)
      .State()
      .Field("hazardLayer", &DestructibleElementPart::hazardLayer)
      .Between(0, 31)
      .Field("destructRadius", &DestructibleElementPart::destructRadius)
      .AtLeast(0)
      .Field("destructForce", &DestructibleElementPart::destructForce)
      .AtLeast(0)
      .Field("destructUpwardModifier", &DestructibleElementPart::destructUpwardModifier)
      .Field("collisionPos", &DestructibleElementPart::collisionPos)
      .State();
}

void DestructibleElementPart::Start() { meshCollider = GetComponent<engine::MeshCollider>(); }

// The element's force, radius and modifier replace the piece's own field values. `de` is read at
// once, so it must not be null.
void DestructibleElementPart::SetParent(DestructibleElement* de) {
  destructibleElement = de;
  destructForce = de->DestructForce();
  destructRadius = de->DestructRadius();
  destructUpwardModifier = de->DestructUpwardModifier();
}

void DestructibleElementPart::OnTriggerEnter(engine::Collider& other) {
  if (hit) return;
  if (other.gameObject()->layer() != collisionLayer) return;
  // Set before the neighbours are gathered: the sphere is centred on this piece and may find it
  // too, and Destruct then turns it away. Release therefore runs once for this strike.
  hit = true;
  // A piece outside any element is marked struck, and nothing breaks.
  if (!destructibleElement) return;
  destructibleElement->Hit();
  // Must come before DestructSurrounding, which passes collisionPos to each neighbour as the
  // centre of the blast.
  collisionPos = other.node().position();
  DestructSurrounding();
  Release(collisionPos);
}

void DestructibleElementPart::DestructSurrounding() {
  // The pieces are gathered first: releasing one changes the world the query's answer lives in.
  std::vector<engine::Weak<DestructibleElementPart>> reached;
  // The search is centred on this piece, while the push comes from the object that struck it.
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(node().position(), destructRadius, engine::LayerMask::All(),
                                      engine::TriggerQuery::Collide)) {
    engine::GameObject* obj = c->gameObject();
    if (obj->layer() != hazardLayer) continue;
    if (auto* part = obj->GetComponent<DestructibleElementPart>()) reached.push_back(part);
  }
  for (const engine::Weak<DestructibleElementPart>& part : reached)
    if (DestructibleElementPart* p = part.alive()) p->Destruct(collisionPos);
}

void DestructibleElementPart::Destruct(const engine::Vec3& explosionCenter) {
  if (hit) return;
  Release(explosionCenter);
}

void DestructibleElementPart::Release(const engine::Vec3& explosionCenter) {
  node().SetParent(nullptr, true);
  engine::Tweens::Scale(node(), 0.0f, 1.0f);
  StartCoroutine(DisablePartTimer(1.0f));
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  // A piece without a rigidbody still detaches, shrinks and is switched off; it just isn't thrown.
  if (!body) return;
  // Constraints left on the body would hold it against the impulse below.
  body->SetConstraints(engine::RigidbodyConstraints::None);
  body->SetUseGravity(true);
  body->AddExplosionForce(destructForce, explosionCenter, destructRadius, destructUpwardModifier,
                          engine::ForceMode::Impulse);
}

engine::Coroutine DestructibleElementPart::DisablePartTimer(float timer) {
  co_await engine::WaitForSecondsRealtime(timer);
  gameObject()->SetActive(false);
}

}  // namespace game
