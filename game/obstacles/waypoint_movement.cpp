/*
 * Runs one coroutine that carries an object round the children of a route object. Each pass picks
 * the current waypoint, then either moves one frame's distance towards it or, once there, waits
 * and advances the index.
 */
#include "game/obstacles/waypoint_movement.h"

#include <glm/geometric.hpp>

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

// Closer than this, two positions are the same place.
constexpr float kArrived = 1e-5f;

void WaypointMovement::Describe(engine::TypeBuilder<WaypointMovement>& t) {
  t.Field("wapoints", &WaypointMovement::wapoints)
      .Field("movingObject", &WaypointMovement::movingObject)
      .Field("waypointIndex", &WaypointMovement::waypointIndex)
      .State()
      .Field("speed", &WaypointMovement::speed)
      .AtLeast(0)
      .Field("waitTime", &WaypointMovement::waitTime)
      .AtLeast(0)
      .Require(
          "wapoints",
          [](const WaypointMovement& w) { return w.wapoints && w.wapoints->childCount() > 0; },
          "needs an object whose children are the waypoints (it has none)")
      .Require(
          "movingObject", [](const WaypointMovement& w) { return w.movingObject != nullptr; },
          "needs the object that travels");
}

// Movement dereferences both pointers before its first check, so it is started only when both are
// set.
void WaypointMovement::Start() {
  if (wapoints && movingObject) StartCoroutine(Movement());
}

engine::Coroutine WaypointMovement::Movement() {
  // Either object may be removed while this runs; the journey ends with it.
  const engine::Weak<engine::GameObject> route(wapoints->gameObject());
  const engine::Weak<engine::GameObject> traveller(movingObject->gameObject());
  while (route.alive() && traveller.alive()) {
    const int count = wapoints->childCount();
    // An empty route is polled once a frame; without this wait the loop would spin and never hand
    // control back.
    if (count == 0) {
      co_await engine::NextFrame();
      continue;
    }
    // The index is a stored field and children can be removed during the journey, so it is checked
    // before GetChild uses it.
    if (waypointIndex < 0 || waypointIndex >= count) waypointIndex = 0;
    const engine::Vec3 target = wapoints->GetChild(waypointIndex)->position();
    const engine::Vec3 at = movingObject->position();
    if (glm::length(target - at) < kArrived) {
      co_await engine::WaitForSecondsRealtime(waitTime);
      // The route may have gone during the wait, and the lines below read it. The traveller is
      // checked again by the loop condition.
      if (!route.alive()) break;
      ++waypointIndex;
      // The children are counted anew because the wait may have changed them. With three waypoints
      // the index goes 0, 1, 2 and back to 0.
      if (waypointIndex >= wapoints->childCount()) waypointIndex = 0;
    } else {
      movingObject->SetPosition(
          engine::MoveTowards(at, target, speed * engine::Time::unscaledDeltaTime()));
      co_await engine::NextFrame();
    }
  }
}

}  // namespace game
