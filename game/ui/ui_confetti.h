#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class ParticleSystem;
}

namespace game {

/// The win screen's confetti.
class UIConfetti : public engine::Component {
 public:
  static inline engine::Single<UIConfetti> instance;
  static void Describe(engine::TypeBuilder<UIConfetti>& t);
  ~UIConfetti() override;

  void Awake() override;
  /// Plays every confetti effect, in list order.
  void PlayConfetti();

 private:
  std::vector<engine::ParticleSystem*> confettiParticles;
};

}  // namespace game
