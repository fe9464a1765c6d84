#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"
#include "game/player/ghost_track.h"

namespace game {

/// The best run's ghost. While the race runs it samples the poses of the player's bones every
/// `sampleSteps` physics steps; when the player crosses the finish line faster than the level's
/// best run (or on the level's first finish) the run is kept as the level's ghost file beside the
/// saves. When a race starts on a level that has a ghost, `figure` (a see-through copy of the
/// player's figure with no bodies or colliders, so it touches nothing and is no racer) replays
/// that run beside the player, its bones posed in `ghostBones`. The player switches it on and
/// off ("GhostShown", 1 on, the default); a ghost file of another version or a damaged one is
/// ignored with one log line.
class BestRunGhost : public engine::Component {
 public:
  static inline engine::Single<BestRunGhost> instance;
  static void Describe(engine::TypeBuilder<BestRunGhost>& t);
  ~BestRunGhost() override;

  /// Publishes the instance and reads the switch.
  void Awake() override;
  /// Hides the figure until a race with a ghost starts.
  void Start() override;
  /// Records the player's pose, plays the ghost's and keeps a new best run at the finish.
  void FixedUpdate() override;
  /// The "ghost" section: enabled, shown, frames, bestTime, recordedFrames, saved.
  void WriteReport(engine::Report& report) const override;

  /// True while the player wants to see the ghost.
  bool IsGhostShown() const { return ghostShown; }
  /// Flips the switch, stores it (1 on, 0 off), shows or hides the figure, returns the new value.
  bool ToggleGhost();
  /// The ghost file's name for a zero-based level index: "ghost_level_<number>.bin".
  static std::string FileName(int levelIndex);

 private:
  void BeginRace();
  void LoadBest();
  void Record();
  void Play(float seconds);
  void Finish(float seconds);
  void ShowFigure(bool show);
  int LevelIndex() const;
  static uint32_t LayoutSignature();

  std::vector<engine::Node*> playerBones;
  std::vector<engine::Node*> ghostBones;
  engine::GameObject* figure = nullptr;
  engine::Vec3 offset{0.0f};
  int sampleSteps = 5;
  std::string ghostShownKey = "GhostShown";
  bool ghostShown = true;

  bool raceBegun_ = false;
  bool raceOver_ = false;
  bool recordTooLong_ = false;
  long steps_ = 0;
  std::optional<GhostTrack> best_;
  GhostTrack recording_;
  bool figureShown_ = false;
  bool wasShown_ = false;
  bool saved_ = false;
};

}  // namespace game
