#include "game/player/flight_line.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/finish/finish_line.h"
#include "game/finish/multiplier_wall_section.h"
#include "game/obstacles/armor_destructor.h"
#include "game/obstacles/bomb.h"
#include "game/obstacles/destructible_element.h"
#include "game/obstacles/gem.h"
#include "game/obstacles/glass_panel.h"
#include "game/obstacles/hazard.h"
#include "game/player/jetpack.h"

namespace game {
namespace {
// Round the rays' bounds: a ray's end is summed in steps, which may pass its bounds by a hair.
const engine::Vec3 kBoundsMargin(0.01f);

// Whether `test` holds for a collider on a layer of `mask` whose bounds meet lo..hi (with the
// margin): what the rays within those bounds can meet is among them.
template <class Test>
bool AnyInBounds(const engine::Vec3& lo, const engine::Vec3& hi, engine::LayerMask mask,
                 Test&& test) {
  for (engine::Collider* c : engine::Physics::CollidersInBounds(
           lo - kBoundsMargin, hi + kBoundsMargin, mask, engine::TriggerQuery::Collide))
    if (test(*c)) return true;
  return false;
}
}  // namespace

float FlightLine::TargetHeight(const engine::Vec3& hip, const engine::Vec3& velocity,
                               float maxHeight) const {
  const FlightLineTuning& t = tuning_;
  const float distance =
      std::clamp(std::max(velocity.z, 0.0f) * t.lookAheadSeconds, t.minLookAhead, t.maxLookAhead);
  const float floor = std::max(t.minHeight, FloorHazardHeight(hip, distance));
  const float top = std::max(floor, maxHeight - 0.2f);
  const float cruise = std::clamp(t.cruiseHeight, floor, top);
  if (!BlockedAhead(hip, hip.y, distance) && !BlockedAhead(hip, cruise, distance)) return cruise;
  // The nearest clear height to the current one, looking up first at equal distance.
  float best = top;
  float bestDistance = 1e9f;
  for (float h = floor; h <= top + 1e-3f; h += t.heightProbeStep) {
    if (BlockedAhead(hip, h, distance)) continue;
    const float d = std::fabs(h - hip.y) - (h >= hip.y ? 0.01f : 0.0f);
    if (d < bestDistance) {
      bestDistance = d;
      best = h;
    }
  }
  return best;
}

bool FlightLine::Thrust(bool firing, const engine::Vec3& hip, const engine::Vec3& velocity,
                        float target, const Jetpack& jetpack) const {
  if (jetpack.HasOverheated()) return false;
  const float predicted = hip.y + velocity.y * tuning_.predictSeconds;
  bool hold =
      firing ? predicted < target + tuning_.holdBand : predicted < target - tuning_.holdBand;
  const float capacity = jetpack.Capacity();
  const bool hot = capacity > 0.0f && jetpack.Heat() >= tuning_.heatLimit * capacity;
  if (hold && hot && predicted > tuning_.minHeight) hold = false;
  return hold;
}

bool FlightLine::BlockedAhead(const engine::Vec3& hip, float height, float distance) const {
  const engine::LayerMask mask = ObstacleMask();
  // A ray meets only what lies in the bounds round the rays: where nothing there is in the way,
  // none of them can be.
  const engine::Vec3 reach{tuning_.bodyHalfWidth, tuning_.bodyHalfHeight, 0.0f};
  if (!AnyInTheWay(engine::Vec3(hip.x, height, hip.z - 0.3f) - reach,
                   engine::Vec3(hip.x, height, hip.z - 0.3f + distance) + reach, mask))
    return false;
  for (float dy : {-tuning_.bodyHalfHeight, 0.0f, tuning_.bodyHalfHeight})
    for (float dx : {-tuning_.bodyHalfWidth, 0.0f, tuning_.bodyHalfWidth}) {
      const engine::Vec3 from{hip.x + dx, height + dy, hip.z - 0.3f};
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(from, {0.0f, 0.0f, 1.0f}, hit, distance, mask,
                                   engine::TriggerQuery::Collide) &&
          InTheWay(hit))
        return true;
    }
  return false;
}

float FlightLine::FloorHazardHeight(const engine::Vec3& hip, float distance) const {
  float height = 0.0f;
  const engine::LayerMask mask = ObstacleMask();
  // The rays meet only what lies in the bounds round them: with nothing there that hurts, no
  // ray's first hit does.
  if (!AnyInBounds(engine::Vec3(hip.x, hip.y + 6.0f - 30.0f, hip.z),
                   engine::Vec3(hip.x, hip.y + 6.0f, hip.z + distance), mask,
                   [](const engine::Collider& c) { return Hurts(c.gameObject()); }))
    return height;
  for (float ahead = 0.0f; ahead <= distance; ahead += 1.0f) {
    engine::RaycastHit hit;
    const engine::Vec3 from{hip.x, hip.y + 6.0f, hip.z + ahead};
    if (!engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, hit, 30.0f, mask,
                                  engine::TriggerQuery::Collide))
      continue;
    if (Hurts(hit.gameObject) && hit.point.y < hip.y + 1.0f)
      height = std::max(height, hit.point.y + tuning_.bodyHalfHeight + 0.9f);
  }
  return height;
}

bool FlightLine::Hurts(const engine::GameObject* object) {
  return object &&
         (object->GetComponentInParent<Hazard>() ||
          object->GetComponentInParent<ArmorDestructor>() || object->GetComponentInParent<Bomb>());
}

bool FlightLine::AnyInTheWay(const engine::Vec3& lo, const engine::Vec3& hi,
                             engine::LayerMask mask) const {
  return AnyInBounds(lo, hi, mask, [this](engine::Collider& c) {
    engine::RaycastHit hit;
    hit.collider = &c;
    hit.gameObject = c.gameObject();
    return InTheWay(hit);
  });
}

bool FlightLine::InTheWay(const engine::RaycastHit& hit) const {
  const engine::GameObject* object = hit.gameObject;
  if (!object) return false;
  if (Hurts(object)) return true;
  if (hit.collider && hit.collider->isTrigger()) return false;
  // What breaks or pays when flown through, and the characters themselves, are no obstacles.
  return !(object->GetComponentInParent<Gem>() || object->GetComponentInParent<FinishLine>() ||
           object->GetComponentInParent<MultiplierWallSection>() ||
           object->GetComponentInParent<GlassPanel>() ||
           object->GetComponentInParent<DestructibleElement>() ||
           object->GetComponentInParent<Jetpack>());
}

engine::LayerMask FlightLine::ObstacleMask() const {
  engine::LayerMask mask = engine::LayerMask::None();
  for (int layer = 0; layer < 32; ++layer)
    if (layer != tuning_.playerLayer && layer != tuning_.botLayer) mask = mask.With(layer);
  return mask;
}

}  // namespace game
