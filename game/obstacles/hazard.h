#pragma once
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// A deadly hazard: the player's bone entering it ends the run at once, for `gameOverReason`.
class Hazard : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Hazard>& t);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  int32_t playerLayer = 0;
  std::string gameOverReason = "Burnt by lava";
};

}  // namespace game
