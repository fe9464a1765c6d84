#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The robot hand's joint: logs what enters it, and "Connected" when that is the ragdoll's spine.
class RobotHandJoint : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RobotHandJoint>& t);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  std::string spineTag = "Spine";
};

}  // namespace game
