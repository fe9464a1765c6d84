#pragma once
#include <cstdint>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Node;
}

namespace game {

/// Carries a node from waypoint to waypoint in a loop on real time (it goes on while the game is
/// frozen), waiting `waitTime` seconds at each. The waypoints are the children of `wapoints`, read
/// afresh each frame, so moving waypoints are followed.
class WaypointMovement : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WaypointMovement>& t);

  /// Starts the journey for the life of the scene.
  void Start() override;

 private:
  engine::Coroutine Movement();

  engine::Node* wapoints = nullptr;
  engine::Node* movingObject = nullptr;
  int32_t waypointIndex = 0;
  float speed = 0.0f;
  float waitTime = 0.0f;
};

}  // namespace game
