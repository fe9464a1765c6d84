#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class TextLabel;
}

namespace game {

/// A floating score text: drifts a fixed offset in a straight line at constant speed over `time`
/// seconds of real time, fades out over the last three quarters of the path, and is removed
/// `time` seconds of game time after its creation.
class ScorePopUp : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ScorePopUp>& t);

  /// Finds its label and schedules its removal.
  void Awake() override;
  /// Records the path from where it stands.
  void Start() override;
  void Update() override;

 private:
  engine::TextLabel* text = nullptr;
  float time = 0.0f;
  float speed = 0.0f;
  float endOffsetX = 0.0f;
  float endOffsetY = 0.0f;
  engine::Vec3 endPos{0.0f};
  engine::Vec3 startPos{0.0f};
  float pathLength = 0.0f;
};

}  // namespace game
