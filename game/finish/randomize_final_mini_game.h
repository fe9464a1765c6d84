#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/finish/final_mini_games.h"

namespace game {

class AimArrow;

/// Picks the level's final set-up at start (at random from the shared random sequence, or
/// `testIndex` when `test` is on), activates it and places the aim arrow for it.
class RandomizeFinalMiniGame : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RandomizeFinalMiniGame>& t);

  void Start() override;
  /// The index of the set-up picked at start.
  int Picked() const { return picked; }
  /// The set-ups it picks from.
  const std::vector<FinalMiniGames>& SetUps() const { return finalMiniGames; }

 private:
  int PickIndex() const;

  int picked = 0;
  std::vector<FinalMiniGames> finalMiniGames;
  AimArrow* aimArrow = nullptr;
  bool test = false;
  int testIndex = 0;
};

}  // namespace game
