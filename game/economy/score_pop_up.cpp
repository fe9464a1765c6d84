#include "game/economy/score_pop_up.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/text_label.h"

namespace game {

namespace {
constexpr float kFadeFromProgress = 0.25f;
constexpr float kFadeRate = 13.0f;
}  // namespace

void ScorePopUp::Describe(engine::TypeBuilder<ScorePopUp>& t) {
  t.Field("time", &ScorePopUp::time)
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
  text->SetColor(engine::Lerp(c, clear, engine::Clamp01(kFadeRate * dt)));
}

void ScorePopUpPositionRandomizer::Describe(engine::TypeBuilder<ScorePopUpPositionRandomizer>& t) {
  t.Field("minX", &ScorePopUpPositionRandomizer::minX)
      .Field("maxX", &ScorePopUpPositionRandomizer::maxX)
      .Field("minY", &ScorePopUpPositionRandomizer::minY)
      .Field("maxY", &ScorePopUpPositionRandomizer::maxY);
}

void ScorePopUpPositionRandomizer::Start() {
  const float x = engine::Random::Range(minX, maxX);
  const float y = engine::Random::Range(minY, maxY);
  node().SetLocalPosition(engine::Vec3(x, y, 0.0f));
}

void ScorePopUpValueSetter::Describe(engine::TypeBuilder<ScorePopUpValueSetter>& t) {
  t.Field("scorePopUpDisplay", &ScorePopUpValueSetter::scorePopUpDisplay)
      .Action("Set", static_cast<void (ScorePopUpValueSetter::*)(int)>(&ScorePopUpValueSetter::Set))
      .Action("SetText", static_cast<void (ScorePopUpValueSetter::*)(const std::string&)>(
                             &ScorePopUpValueSetter::Set));
}

void ScorePopUpValueSetter::Set(int score) {
  if (!scorePopUpDisplay) return;
  scorePopUpDisplay->SetText(score > 0 ? "+" + std::to_string(score) : std::to_string(score));
}

void ScorePopUpValueSetter::Set(const std::string& score) {
  if (scorePopUpDisplay) scorePopUpDisplay->SetText(score);
}

}  // namespace game
