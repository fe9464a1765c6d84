#pragma once
#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

/// While the primary pointer is held, creates score pop-ups at the pointer under its own node,
/// at most one per `cooldown` seconds of real time.
class ClickToScore : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ClickToScore>& t);
  void Update() override;

 private:
  engine::Prefab* scorePopUp = nullptr;
  float cooldown = 0.0f;
  float time = 0.0f;
};

}  // namespace game
