/*
 * Measures how far each racer has come along z and shows it as a fill and sliding markers. Awake
 * looks up the racers and finish line once and fixes the full distance; Update then passes each
 * tracked node with its marker through RefreshIndicator. The player's result also drives the fill
 * and is kept for PlayerProgress, while the bots' results only move their markers.
 */
#include "game/ui/progress_bar.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/ui/ui.h"

namespace game {

void ProgressBar::Describe(engine::TypeBuilder<ProgressBar>& t) {
  t.Field("progressBarFill", &ProgressBar::progressBarFill)
      .Field("playerIndicator", &ProgressBar::playerIndicator)
      .Field("botIndicator1", &ProgressBar::botIndicator1)
      .Field("botIndicator2", &ProgressBar::botIndicator2)
      .Field("moreBotIndicators", &ProgressBar::moreBotIndicators)
      .Field("minX", &ProgressBar::minX)
      .Field("maxX", &ProgressBar::maxX)
      .Field("playerTag", &ProgressBar::playerTag)
      .Field("botTag", &ProgressBar::botTag)
      .Field("finishLineTag", &ProgressBar::finishLineTag);
}

void ProgressBar::Awake() {
  player = engine::GameObject::FindWithTag(playerTag);
  if (player) {
    // The tracked node is the first child of the player's first child, not the root whose z sets
    // the start.
    engine::Node* firstChild = player->node().GetChild(0);
    playerHip = firstChild ? firstChild->GetChild(0) : nullptr;
  }
  finishLine = engine::GameObject::FindWithTag(finishLineTag);

  // A lone bot shows on the first marker; the second marker is hidden.
  const std::vector<engine::GameObject*> bots = engine::GameObject::FindGameObjectsWithTag(botTag);
  hasBots = !bots.empty();
  if (hasBots) {
    bot1 = bots[0];
    botHip1 = bot1->node().GetChild(2);
    bot2 = bots.size() > 1 ? bots[1] : nullptr;
    botHip2 = bot2 ? bot2->node().GetChild(2) : nullptr;
  }
  // Markers without a bot are hidden by zero scale, so their objects stay active.
  if (!bot1 && botIndicator1) botIndicator1->node().SetLocalScale(engine::Vec3(0.0f));
  if (!bot2 && botIndicator2) botIndicator2->node().SetLocalScale(engine::Vec3(0.0f));
  // Kept the same length as moreBotIndicators, so Update can use one index for both lists.
  moreBotHips_.assign(moreBotIndicators.size(), nullptr);
  for (size_t i = 0; i < moreBotIndicators.size(); ++i) {
    // The first two bots have their own fields, so entry 0 here takes the third bot found.
    if (i + 2 < bots.size())
      moreBotHips_[i] = bots[i + 2]->node().GetChild(2);
    else if (moreBotIndicators[i])
      moreBotIndicators[i]->node().SetLocalScale(engine::Vec3(0.0f));
  }

  // Measured once, so later movement of the player does not change what counts as the whole way.
  if (player && finishLine)
    fullDistance = finishLine->node().position().z - player->node().position().z;
}

void ProgressBar::Update() {
  const float progress = RefreshIndicator(playerHip, playerIndicator);
  playerProgress_ = progress;
  if (progressBarFill) progressBarFill->SetFillAmount(engine::Clamp01(progress));
  if (hasBots) {
    RefreshIndicator(botHip1, botIndicator1);
    RefreshIndicator(botHip2, botIndicator2);
    for (size_t i = 0; i < moreBotHips_.size(); ++i)
      RefreshIndicator(moreBotHips_[i], moreBotIndicators[i]);
  }
}

float ProgressBar::RefreshIndicator(const engine::Node* competitor,
                                    engine::RectTransform* indicatorUI) {
  // Without a finish line ahead of the start there is no distance to measure.
  if (!competitor || !finishLine || fullDistance == 0.0f) return 0.0f;
  // With a start at z 10 and the finish at 110, a competitor at 60 has 50 of 100 left and gets
  // 0.5.
  const float progress =
      (fullDistance - (finishLine->node().position().z - competitor->position().z)) / fullDistance;
  if (indicatorUI) {
    // The bounds are sorted because std::clamp needs low before high, and minX may exceed maxX on
    // a bar running the other way. Only the marker is held within them; the returned progress is
    // not.
    const float x =
        std::clamp(minX + progress * (maxX - minX), std::min(minX, maxX), std::max(minX, maxX));
    indicatorUI->SetAnchoredPosition({x, indicatorUI->anchoredPosition().y});
  }
  return progress;
}

}  // namespace game
