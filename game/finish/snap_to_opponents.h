#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Puts its object `yOffset` above the bots' group, at start and again on the frame after
/// `snap` was set.
class SnapToOpponents : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SnapToOpponents>& t);
  void Start() override;
  void Update() override;

 private:
  void Snap();

  std::string opponentsTag = "Opponents";
  bool snap = false;
  float yOffset = 0.5f;
};

}  // namespace game
