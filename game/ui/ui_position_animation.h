#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/ui/position_target.h"

namespace engine {
class GameObject;
}

namespace game {

/// Moves an interface element through a list of local positions each time it is shown: after
/// `startDeley` seconds of real time it jumps to its start position, then heads for each target
/// in turn at that target's speed (real time), resting one frame on each, and stops on the last.
class UIPositionAnimation : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<UIPositionAnimation>& t);

  /// Records the start position.
  void Awake() override;
  /// Restarts the path from its first target.
  void OnEnable() override;

  /// Makes `pos` the start position and moves the element there at once.
  void SetStartPos(const engine::Vec3& pos);
  /// Makes the local position of `target` the last target of the path (nothing with an empty
  /// path); the target in progress is not reloaded.
  void SetPositionTarget(engine::GameObject* target);

 private:
  void LoadPositionSettings(int index);
  engine::Coroutine Animate();

  engine::Node* uiRect = nullptr;
  engine::Vec3 defaultPos{0.0f};
  std::vector<PositionTarget> targetPosList;
  int targetPosIndex = 0;
  engine::Vec3 targetPos{0.0f};
  float moveSpeed = 0.0f;
  float startDeley = 0.0f;
};

}  // namespace game
