#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace engine {
class TextLabel;
}

namespace game {

/// A score and a bonus for this scene beside the money balance; DisplayScore writes the result
/// texts and banks both into the stored coin total ("Coins"). Each score addition spawns a
/// score pop-up under the interface layer.
class ScoreManager : public engine::Component {
 public:
  static inline engine::Single<ScoreManager> instance;
  static void Describe(engine::TypeBuilder<ScoreManager>& t);
  ~ScoreManager() override;

  void Awake() override;
  /// Loads the coin total and shows it.
  void Start() override;

  /// Adds to the score and spawns one pop-up.
  void AddScore(int amount);
  /// Replaces the bonus.
  void SetBonus(int amount);
  /// Writes the win and game-over result texts, then banks score and bonus into the coins.
  void DisplayScore();
  /// score + bonus.
  int TotalScore() const;

  void WriteReport(engine::Report& report) const override;

 private:
  void LoadCoins();
  void SaveCoins();
  void PopUp();

  int score = 0;
  int bonus = 0;
  int coins = 0;
  std::string coinsKey = "Coins";
  engine::TextLabel* winDisplayScore = nullptr;
  engine::TextLabel* failDisplayScore = nullptr;
  engine::TextLabel* displayCoins = nullptr;
  engine::Node* canvas = nullptr;
  engine::Prefab* scorePopUpTemplate = nullptr;
};

}  // namespace game
