#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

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

/// Puts a pop-up at a random local position (x, y in the given ranges, z 0) at its start,
/// before the pop-up records its path.
class ScorePopUpPositionRandomizer : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ScorePopUpPositionRandomizer>& t);
  void Start() override;

 private:
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
};

/// Writes a value into a pop-up's label.
class ScorePopUpValueSetter : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ScorePopUpValueSetter>& t);

  /// "+" and the digits for a positive score; the digits alone (with a minus sign) otherwise.
  void Set(int score);
  /// The text unchanged.
  void Set(const std::string& score);

 private:
  engine::TextLabel* scorePopUpDisplay = nullptr;
};

}  // namespace game
