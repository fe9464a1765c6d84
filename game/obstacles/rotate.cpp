#include "game/obstacles/rotate.h"

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace game {

void Rotate::Describe(engine::TypeBuilder<Rotate>& t) {
  t.Field("speed", &Rotate::speed)
      .Field("eulerAngles", &Rotate::eulerAngles)
      .Field("unscaled", &Rotate::unscaled)
      .Field("usePhysicsStep", &Rotate::usePhysicsStep);
}

void Rotate::Update() {
  if (usePhysicsStep) return;
  Turn(unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

void Rotate::FixedUpdate() {
  if (!usePhysicsStep) return;
  // A physics step lasts its fixed game time; in real time that is stretched by the time scale
  // (never 0 here: no step runs at scale 0).
  const float step = engine::Time::fixedDeltaTime();
  Turn(unscaled ? step / engine::Time::timeScale() : step);
}

void Rotate::Turn(float seconds) { node().Rotate(eulerAngles * speed * seconds); }

}  // namespace game
