#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class GameObject;
class Image;
class Node;
class RectTransform;
}  // namespace engine

namespace game {

/// The race's progress bar: fills with the player's progress along world z from the player's
/// starting z to the finish line, and slides a marker for the player and one for each bot between
/// `minX` (start) and `maxX` (finish): the first two bots on botIndicator1 and botIndicator2, the
/// others on moreBotIndicators in turn. A marker without a bot is hidden.
class ProgressBar : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ProgressBar>& t);

  /// Finds the player, the finish line and the bots and takes the full distance.
  void Awake() override;
  /// Sets the fill and the markers.
  void Update() override;

  /// The player's share of the way from the start to the finish line at the last frame (0 at
  /// the start, 1 at the finish; not held within them).
  float PlayerProgress() const { return playerProgress_; }

 private:
  float RefreshIndicator(const engine::Node* competitor, engine::RectTransform* indicatorUI);

  engine::Image* progressBarFill = nullptr;
  engine::RectTransform* playerIndicator = nullptr;
  engine::RectTransform* botIndicator1 = nullptr;
  engine::RectTransform* botIndicator2 = nullptr;
  std::vector<engine::RectTransform*> moreBotIndicators;
  float minX = -100.0f;
  float maxX = 100.0f;
  engine::GameObject* player = nullptr;
  engine::Node* playerHip = nullptr;
  bool hasBots = false;
  engine::GameObject* bot1 = nullptr;
  engine::Node* botHip1 = nullptr;
  engine::GameObject* bot2 = nullptr;
  engine::Node* botHip2 = nullptr;
  std::vector<engine::Node*> moreBotHips_;  // one per entry of moreBotIndicators; null: no bot
  float playerProgress_ = 0.0f;
  engine::GameObject* finishLine = nullptr;
  std::string playerTag = "Player";
  std::string botTag = "Bot";
  std::string finishLineTag = "FinishLine";
  float fullDistance = 0.0f;
};

}  // namespace game
