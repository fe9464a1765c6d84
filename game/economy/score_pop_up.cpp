/*
 * Moves a label along a straight path and fades it by the distance covered, not by the time
 * passed. Start derives the end point and the speed from the offsets, and Update steps towards
 * that point and works out the progress from the new position.
 */
#include "game/economy/score_pop_up.h"

#include <cmath>
#include <limits>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

namespace {
constexpr float kFadeFromProgress = 0.25f;
constexpr float kFadeRate = 13.0f;
}  // namespace

void ScorePopUp::Describe(engine::TypeBuilder<ScorePopUp>& t) {
  t.Field("time", &ScorePopUp::time)
      .AtLeast(0)
      .Field("endOffsetX", &ScorePopUp::endOffsetX)
      .Field("endOffsetY", &ScorePopUp::endOffsetY);
}

void ScorePopUp::Awake() {
  text = GetComponent<engine::TextLabel>();
  engine::Destroy(gameObject(), time);
}

void ScorePopUp::Start() {
  const engine::Vec3 here = node().position();
  endPos = here + engine::kUp * endOffsetY + engine::kRight * endOffsetX;
  startPos = here;
  // Offsets of 30 and 40 give a length of 50, which over 2 seconds makes a speed of 25.
  pathLength = std::sqrt(endOffsetX * endOffsetX + endOffsetY * endOffsetY);
  speed = time > 0.0f ? pathLength / time : std::numeric_limits<float>::infinity();
}

void ScorePopUp::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  const engine::Vec3 p = engine::MoveTowards(node().position(), endPos, speed * dt);
  node().SetPosition(p);
  // A path of length 0 has no progress to speak of: such a pop-up never fades.
  if (pathLength <= 0.0f || !text) return;
  const float progress = glm::length(p - startPos) / pathLength;
  if (progress < kFadeFromProgress) return;
  engine::Color c = text->color();
  engine::Color clear = c;
  clear.a = 0.0f;
  // Fades from the current alpha, so the effect compounds: at a dt of 0.02 a frame takes away 26%
  // of what is left, from 1 to 0.74 to about 0.55. The clamp keeps a long frame from overshooting.
  text->SetColor(engine::Lerp(c, clear, engine::Clamp01(kFadeRate * dt)));
}

}  // namespace game
