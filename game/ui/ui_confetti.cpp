/*
 * Awake publishes the component through the static instance, and PlayConfetti starts the listed
 * particle systems, skipping empty slots.
 */
#include "game/ui/ui_confetti.h"

#include "engine/data/data.h"
#include "engine/render/render.h"

namespace game {

void UIConfetti::Describe(engine::TypeBuilder<UIConfetti>& t) {
  t.Field("confettiParticles", &UIConfetti::confettiParticles)
      .Action("PlayConfetti", &UIConfetti::PlayConfetti);
}

UIConfetti::~UIConfetti() {
  // Another component may have taken over the instance since; its pointer must then stay.
  if (instance == this) instance = nullptr;
}

void UIConfetti::Awake() { instance = this; }

void UIConfetti::PlayConfetti() {
  for (engine::ParticleSystem* p : confettiParticles)
    if (p) p->Play();
}

}  // namespace game
