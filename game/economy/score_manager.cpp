/*
 * Gathers a scene's score and bonus and turns them into a lasting coin total. AddScore and
 * SetBonus collect the amounts, DisplayScore prints them on the result labels, and SaveCoins then
 * adds them to coins and writes the total to the settings store, from which Start reads it. The
 * sums go through SaturatingAdd, so they stop at the 32-bit limits.
 */
#include "game/economy/score_manager.h"

#include "engine/core/core.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/economy/money_manager.h"

namespace game {

void ScoreManager::Describe(engine::TypeBuilder<ScoreManager>& t) {
  t.Field("score", &ScoreManager::score)
      .State()
      .Field("bonus", &ScoreManager::bonus)
      .State()
      .Field("coins", &ScoreManager::coins)
      .State()
      .Field("coinsKey", &ScoreManager::coinsKey)
      .Field("winDisplayScore", &ScoreManager::winDisplayScore)
      .Field("failDisplayScore", &ScoreManager::failDisplayScore)
      .Field("displayCoins", &ScoreManager::displayCoins)
      .Field("canvas", &ScoreManager::canvas)
      .Field("scorePopUpTemplate", &ScoreManager::scorePopUpTemplate)
      .Action("AddScore", &ScoreManager::AddScore)
      .Action("SetBonus", &ScoreManager::SetBonus)
      .Action("DisplayScore", &ScoreManager::DisplayScore);
}

ScoreManager::~ScoreManager() {
  if (instance == this) instance = nullptr;
}

void ScoreManager::Awake() { instance = this; }

void ScoreManager::Start() { LoadCoins(); }

void ScoreManager::LoadCoins() {
  // Falls back to 0 coins when nothing is stored under the key.
  coins = engine::SettingsStore::Current().GetInt(coinsKey, 0);
  if (displayCoins) displayCoins->SetText(std::to_string(coins));
}

void ScoreManager::SaveCoins() {
  coins = SaturatingAdd(SaturatingAdd(coins, score), bonus);
  score = 0;
  engine::SettingsStore::Current().SetInt(coinsKey, coins);
}

int ScoreManager::TotalScore() const { return SaturatingAdd(score, bonus); }

void ScoreManager::AddScore(int amount) {
  score = SaturatingAdd(score, amount);
  PopUp();
}

void ScoreManager::SetBonus(int amount) { bonus = amount; }

void ScoreManager::PopUp() {
  // Without a template or a canvas the score still counts, just with no pop-up.
  if (!scorePopUpTemplate || !canvas) return;
  engine::GameObject* popUp =
      scorePopUpTemplate->Instantiate(engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  if (popUp) popUp->node().SetParent(canvas, true);
}

void ScoreManager::DisplayScore() {
  if (winDisplayScore) {
    // With a score of 12 and a bonus of 5 the label reads +12 in white followed by +5; a bonus of
    // 0 or less is left out.
    std::string text = "<color=white>+" + std::to_string(score) + "</color>";
    if (bonus > 0) text += " +" + std::to_string(bonus);
    winDisplayScore->SetText(text);
  }
  if (failDisplayScore) failDisplayScore->SetText("+" + std::to_string(score));
  // Has to come last: SaveCoins sets score to 0, and both labels above print it.
  SaveCoins();
}

void ScoreManager::WriteReport(engine::Report& report) const {
  report.Set("game", "coins", static_cast<long long>(coins));
}

}  // namespace game
