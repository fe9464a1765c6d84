#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "game/player/flight_line.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class GameManager;
class Jetpack;

/// A player built into the game for demos, soak runs and the level check. It plays through the
/// engine's input path only: it taps an empty spot of the screen to start, holds and releases
/// by looking ahead along the track with physics rays and watching the jetpack's heat, taps to
/// shoot the cannon, and presses menu buttons where they are drawn. With `randomMenus` it also
/// makes random menu choices (level select, shop, upgrades, toggles, retry, next) from the
/// shared random sequence. It lives on an object that survives scene loads.
class AutoPlayer : public engine::Component {
 public:
  /// How it flies the race: by the look-ahead and the heat (skilled), holding all the time
  /// (careless), or holding and letting go at random moments (random).
  enum class Style { Skilled, Careless, Random };

  static void Describe(engine::TypeBuilder<AutoPlayer>& t);

  /// Reads the game's state and queues this frame's presses and releases.
  void Update() override;
  /// What it saw of the run: the flight's length, the armor at the finish, the presses.
  void WriteReport(engine::Report& report) const override;

  /// Makes random menu choices as well (before each start and after each result).
  void SetRandomMenus(bool on) { randomMenus = on; }
  /// How it flies the race.
  void SetStyle(Style style) { style_ = style; }
  /// Seeds the player's own random choices (its menu picks, its aim's delay): they come from a
  /// sequence of its own, so that a recording of its presses replays the same run without it.
  void SetSeed(uint64_t seed) { random_.Seed(seed); }

  /// The height the race controller aims for, given where the hip is and how it moves; exposed
  /// for tests of the look-ahead.
  float TargetHeight(const engine::Vec3& hip, const engine::Vec3& velocity, float maxHeight) const;
  /// Whether a character flying at `height` would meet an obstacle within `distance` ahead of
  /// `hip` (gems, the finish and the characters themselves do not count).
  bool BlockedAhead(const engine::Vec3& hip, float height, float distance) const;

 private:
  enum class Phase { Menu, Race, Aim, Result };

  void NewScene(GameManager* manager);
  void PlayMenu();
  void PlayRace();
  void FlyRandomly();
  void PlayAim();
  void PlayResult();
  void Hold(bool down);
  void Tap(engine::Vec2 point);
  bool PressButton(engine::Button& button);
  bool PressRandomButton();
  bool FindFreePoint(engine::Vec2& out) const;
  /// The line reader made from the tuning fields.
  FlightLine Line() const;

  // Tuning, filled by data or left at these values.
  bool randomMenus = false;
  float cruiseHeight = 2.6f;
  float minHeight = 1.3f;
  float lookAheadSeconds = 1.1f;
  float minLookAhead = 3.0f;
  float maxLookAhead = 25.0f;
  float heightProbeStep = 0.4f;
  float bodyHalfHeight = 0.75f;
  float bodyHalfWidth = 0.35f;
  float heatLimit = 0.8f;
  float predictSeconds = 0.3f;
  float holdBand = 0.2f;
  float menuPause = 0.4f;
  float resultPause = 1.5f;
  int playerLayer = 9;
  int botLayer = 16;

  // The scene being played.
  GameManager* manager_ = nullptr;
  Phase phase_ = Phase::Menu;
  bool holding_ = false;
  engine::Vec2 holdPoint_{0.0f};
  double phaseStartReal_ = 0.0;
  double lastPressReal_ = 0.0;
  int menuChoicesLeft_ = 0;
  float aimDelay_ = 0.0f;
  bool shot_ = false;
  Style style_ = Style::Skilled;
  double nextRandomChange_ = 0.0;  // game time of the random style's next hold or release

  // What the run showed.
  double raceStartGameTime_ = -1.0;
  double flightSeconds_ = -1.0;
  long long armorAtFinish_ = -1;
  long long presses_ = 0;
  long long menuChoices_ = 0;
  long long runs_ = 0;
  std::string lastMenuChoice_;
  engine::RandomSequence random_;
};

}  // namespace game
