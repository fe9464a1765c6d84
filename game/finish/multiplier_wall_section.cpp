/*
 * Turns the hip's entry into a section into the run's win. Start settles what the section pays and
 * writes it on the section; OnTriggerEnter then breaks the section, hands that value to the
 * MultiplierWall and asks GameManager for a win one second later. The wall's IsHit is shared by
 * its sections, so the first one entered shuts out the rest. Splash only breaks neighbours: it
 * leaves their `hit` and the wall's record as they were.
 */
#include "game/finish/multiplier_wall_section.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/camera/camera_controller.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_text.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"

namespace game {

void MultiplierWallSection::Describe(engine::TypeBuilder<MultiplierWallSection>& t) {
  t.Field("hit", &MultiplierWallSection::hit)
      .State()
      .Field("multiplier", &MultiplierWallSection::multiplier)
      .AtLeast(0)
      .Field("playerLayer", &MultiplierWallSection::playerLayer)
      .Between(0, 31)
      .Field("hipTag", &MultiplierWallSection::hipTag)
      .Field("multiplierWall", &MultiplierWallSection::multiplierWall)
      .Field("multiplierDisplay", &MultiplierWallSection::multiplierDisplay)
      .Field("mat", &MultiplierWallSection::mat)
      .Field("wholeGFX", &MultiplierWallSection::wholeGFX)
      .Field("parts", &MultiplierWallSection::parts)
      .Field("splashDamage", &MultiplierWallSection::splashDamage)
      .Field("partsLayer", &MultiplierWallSection::partsLayer)
      .Between(0, 31)
      .Field("hitForce", &MultiplierWallSection::hitForce)
      .AtLeast(0)
      .Field("hitRadius", &MultiplierWallSection::hitRadius)
      .AtLeast(0)
      .Field("hitUpwardsModifier", &MultiplierWallSection::hitUpwardsModifier);
}

void MultiplierWallSection::Start() {
  auto giveMaterial = [this](engine::GameObject* o) {
    if (!o) return;
    if (auto* renderer = o->GetComponent<engine::MeshRenderer>()) renderer->SetMaterial(mat);
  };
  giveMaterial(wholeGFX);
  for (engine::Rigidbody* part : parts)
    if (part) giveMaterial(part->gameObject());
  // This has to come before the texts are set, so that they show the amount the section really
  // records.
  if (LevelManager::instance) {
    const float factor =
        LevelManager::instance->RewardFactor(LevelManager::instance->GetCurrentLevel());
    // A factor of exactly 1 keeps the scene's multiplier, even a 0; any other factor gives at
    // least 1. For example, 5 times 1.5 is 7.5, which rounds to 8.
    if (factor != 1.0f)
      multiplier =
          std::max(1, SaturatingAdd(0, std::llround(static_cast<double>(multiplier) * factor)));
  }
  if (multiplierDisplay) multiplierDisplay->SetText(FormatMoney(multiplier));
  if (wholeGFX)
    if (auto* written = wholeGFX->GetComponentInChildren<engine::WorldText>())
      written->SetText(FormatMoney(multiplier));
}

void MultiplierWallSection::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* entering = other.gameObject();
  if (entering->layer() != playerLayer) return;
  // The wall is asked as well as this section, because the hip can go on into a neighbour whose
  // own `hit` is still false.
  if (!entering->CompareTag(hipTag) || hit || !multiplierWall || multiplierWall->IsHit()) return;
  hit = true;
  const engine::Vec3 origin = entering->node().position();
  Explode(origin);
  if (splashDamage) ApplySplashDamage(origin);
  if (CameraController::instance) CameraController::instance->SetPaused(true);
  // The value must be on the wall before the delayed win runs, since GameManager::Win reads it
  // from there and not from the section.
  multiplierWall->Hit(multiplier);
  if (GameManager::instance) GameManager::instance->DelayWin(1.0f);
}

void MultiplierWallSection::Explode(const engine::Vec3& explosionOrigin) {
  if (wholeGFX) wholeGFX->SetActive(false);
  for (engine::Rigidbody* part : parts) {
    if (!part) continue;
    // A fragment is activated and made non-kinematic before the impulse, because a kinematic body
    // does not react to forces.
    part->gameObject()->SetActive(true);
    part->SetIsKinematic(false);
    part->SetUseGravity(true);
    part->AddExplosionForce(hitForce, explosionOrigin, hitRadius, hitUpwardsModifier,
                            engine::ForceMode::Impulse);
  }
  if (multiplierDisplay) multiplierDisplay->gameObject()->SetActive(false);
}

void MultiplierWallSection::ApplySplashDamage(const engine::Vec3& explosionOrigin) {
  const std::vector<engine::Collider*> near = engine::Physics::OverlapSphere(
      explosionOrigin, hitRadius, engine::LayerMask::FromLayers(partsLayer),
      engine::TriggerQuery::Collide);
  for (engine::Collider* collider : near) {
    auto* section = collider->gameObject()->GetComponent<MultiplierWallSection>();
    // This section has already exploded in OnTriggerEnter, so a second call would double its
    // impulse. Neighbours get Explode alone, which records no multiplier and does not spread the
    // splash further.
    if (section && section != this) section->Explode(explosionOrigin);
  }
}

}  // namespace game
