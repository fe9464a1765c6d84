#pragma once
#include <cstdint>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// A gem: the player's bone entering it pays 1 money once, with the collect sound, a score
/// pop-up and a haptic pulse. Bots pass through it.
class Gem : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Gem>& t);

  void OnTriggerEnter(engine::Collider& other) override;
  bool IsCollected() const { return collected; }

  void WriteReport(engine::Report& report) const override;

 private:
  bool collected = false;
  int32_t playerLayer = 9;
};

}  // namespace game
