/*
 * Start collects the children that have a RectTransform, gives each a random local position and
 * hands that position to the child's UIPositionAnimation if it has one. From then on the child's
 * own path moves it, as this component has no per-frame work.
 */
#include "game/ui/ui_pop_and_move_to_pos.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"
#include "game/ui/ui_position_animation.h"

namespace game {

void UIPopAndMoveToPos::Describe(engine::TypeBuilder<UIPopAndMoveToPos>& t) {
  t.Field("target", &UIPopAndMoveToPos::target)
      .Field("minX", &UIPopAndMoveToPos::minX)
      .Field("maxX", &UIPopAndMoveToPos::maxX)
      .Field("minY", &UIPopAndMoveToPos::minY)
      .Field("maxY", &UIPopAndMoveToPos::maxY);
}

void UIPopAndMoveToPos::Start() {
  coins.clear();
  for (engine::Node* child : node().children()) {
    auto* coinRect = child->gameObject()->GetComponent<engine::RectTransform>();
    if (!coinRect) continue;
    coins.push_back(coinRect);
    RandomizeCoinPosition(*coinRect);
  }
}

void UIPopAndMoveToPos::RandomizeCoinPosition(engine::RectTransform& coinRect) {
  const float x = engine::Random::Range(minX, maxX);
  const float y = engine::Random::Range(minY, maxY);
  const engine::Vec3 pos{x, y, 0.0f};
  coinRect.node().SetLocalPosition(pos);
  // The path jumps to its start position once its delay is over, so without this call the coin
  // would leave its random place for the one recorded in Awake.
  if (auto* path = coinRect.GetComponent<UIPositionAnimation>()) path->SetStartPos(pos);
}

}  // namespace game
