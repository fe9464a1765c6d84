#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Jetpack;

/// Teaches the rhythm on the first levels: when a new player, racing, holds the jetpack into an
/// overheat or lies on the track (the hip below lyingHeight, slower than lyingSpeed) for
/// lyingSeconds, the hint showing the tap pattern appears for showSeconds of real time. It shows
/// once for good: shownKey is stored at once.
class RhythmHint : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RhythmHint>& t);

  /// Reads whether the hint was ever shown and finds the player's hip.
  void Start() override;
  /// Watches the race for a held overheat or a player lying still.
  void Update() override;

  /// Shows the hint now and stores that it was shown.
  void Show();
  bool WasShown() const { return shown_; }

  void WriteReport(engine::Report& report) const override;

 private:
  bool Watching() const;
  bool Lying() const;
  engine::Coroutine HideLater();

  engine::GameObject* hint = nullptr;
  Jetpack* jetpack = nullptr;
  std::string hipTag = "Hip";
  int firstLevels = 1;  // shown on the levels with an index below this
  float lyingHeight = 0.7f;
  float lyingSpeed = 1.0f;
  float lyingSeconds = 2.0f;
  float showSeconds = 4.0f;
  std::string shownKey = "RhythmHintShown";

  engine::Rigidbody* hip_ = nullptr;
  float lyingFor_ = 0.0f;
  bool shown_ = false;
};

}  // namespace game
