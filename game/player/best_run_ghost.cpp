/*
 * Records the player's bones during a race while replaying the stored best run on a second figure.
 * FixedUpdate drives it all: the first step of a started race calls BeginRace, which prepares the
 * recording and loads the stored track, later steps record and play, and the ending race calls
 * Finish, which may write a new file. The step counter steps_ is the clock for both recording and
 * playback. raceOver_ closes the cycle after a finish or a game over, and nothing here reopens it.
 */
#include "game/player/best_run_ghost.h"

#include <cstdio>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/storage/storage.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_loop.h"
#include "game/flow/level_manager.h"

namespace game {

void BestRunGhost::Describe(engine::TypeBuilder<BestRunGhost>& t) {
  t.Needs<LevelManager>()
      .Needs<GameplayLoop>()
      .Needs<GameManager>()
      .Field("playerBones", &BestRunGhost::playerBones)
      .Field("ghostBones", &BestRunGhost::ghostBones)
      .Field("figure", &BestRunGhost::figure)
      .Field("offset", &BestRunGhost::offset)
      .Field("sampleSteps", &BestRunGhost::sampleSteps)
      .AtLeast(1)
      .Field("ghostShownKey", &BestRunGhost::ghostShownKey)
      .Field("ghostShown", &BestRunGhost::ghostShown)
      .State();
}

BestRunGhost::~BestRunGhost() {
  // Cleared only when it still points here, so destroying an older object doesn't unpublish a
  // newer one.
  if (instance == this) instance = nullptr;
}

void BestRunGhost::Awake() {
  instance = this;
  ghostShown = engine::SettingsStore::Current().GetInt(ghostShownKey, 1) == 1;
}

void BestRunGhost::Start() { ShowFigure(false); }

// The number in the name is one-based: index 0 gives "ghost_level_1.bin".
std::string BestRunGhost::FileName(int levelIndex) {
  return "ghost_level_" + std::to_string(levelIndex + 1) + ".bin";
}

uint32_t BestRunGhost::LayoutSignature() {
  return LevelManager::instance.Ask(
      0u, [](LevelManager& levels) { return levels.CurrentLayoutSignature(); });
}

int BestRunGhost::LevelIndex() const {
  return LevelManager::instance.Ask(0,
                                    [](LevelManager& levels) { return levels.GetCurrentLevel(); });
}

bool BestRunGhost::ToggleGhost() {
  ghostShown = !ghostShown;
  engine::SettingsStore::Current().SetInt(ghostShownKey, ghostShown ? 1 : 0);
  if (!ghostShown) ShowFigure(false);
  // Switched on again mid-race, the figure comes back at the next physics step.
  return ghostShown;
}

void BestRunGhost::ShowFigure(bool show) {
  // The flag alone isn't enough: it starts false while the figure may be active in the scene, so
  // the object's real state is compared too and Start's call does hide it.
  if (show == figureShown_ && figure && figure->activeSelf() == show) return;
  figureShown_ = show;
  if (show) wasShown_ = true;
  if (figure) figure->SetActive(show);
}

void BestRunGhost::FixedUpdate() {
  if (raceOver_) return;
  const GameplayState race = GameplayLoop::instance.Ask(
      GameplayState::Not_Started, [](GameplayLoop& loop) { return loop.GetGameplayState(); });
  if (race == GameplayState::Not_Started) return;
  if (GameManager::instance.Ask(false, [](GameManager& game) {
        return game.CurrentGameState() == GameManager::GameState::GameOver;
      })) {
    raceOver_ = true;  // a lost run is never the best one
    return;
  }
  if (!raceBegun_) BeginRace();
  // Taken before steps_ is raised, so it is the time at which this step begins; Finish receives it
  // as the run's time.
  const float seconds = static_cast<float>(steps_) * engine::Time::fixedDeltaTime();
  if (race == GameplayState::Ending) {
    Finish(seconds);
    return;
  }
  // With sampleSteps 5, samples fall on steps 0, 5, 10 and so on; at a 0.02 s step they are 0.1 s
  // apart, the interval BeginRace gives the track.
  if (steps_ % sampleSteps == 0) Record();
  ++steps_;
  // Posed for the end of this step, where the player's bodies will stand when it is drawn.
  Play(static_cast<float>(steps_) * engine::Time::fixedDeltaTime());
}

void BestRunGhost::BeginRace() {
  raceBegun_ = true;
  recording_ = GhostTrack(static_cast<int>(playerBones.size()),
                          static_cast<float>(sampleSteps) * engine::Time::fixedDeltaTime());
  // The layout must be set before LoadBest, which compares the stored track's layout with this
  // one.
  recording_.SetLayout(LayoutSignature());
  LoadBest();
}

void BestRunGhost::LoadBest() {
  const std::string name = FileName(LevelIndex());
  std::string error;
  const std::optional<std::string> bytes = engine::SaveFile::Read(name, error);
  if (!bytes) {
    // No bytes and no error text is passed over silently: the level simply has no ghost to show.
    if (!error.empty()) engine::Debug::Warn("game", "ghost: " + error + "; no ghost this run");
    return;
  }
  best_ = GhostTrack::Decode(*bytes, error);
  if (!best_) {
    engine::Debug::Warn("game", "ghost: " + engine::SaveFile::Folder() + "/" + name + " " + error +
                                    "; it is ignored and the next finish replaces it");
    return;
  }
  // Play looks up a stored pose by the index of each ghost bone, so the two counts have to agree.
  if (best_->boneCount() != static_cast<int>(ghostBones.size())) {
    engine::Debug::Warn("game", "ghost: " + name + " holds " + std::to_string(best_->boneCount()) +
                                    " bones, the figure has " + std::to_string(ghostBones.size()) +
                                    "; it is ignored and the next finish replaces it");
    // Dropping the track also matters to Finish, which then has no time to beat and can keep a
    // slower run.
    best_.reset();
    return;
  }
  if (best_->layout() != recording_.layout()) {
    engine::Debug::Warn("game", "ghost: " + name +
                                    " was flown on another layout of the level; it is ignored "
                                    "and the next finish replaces it");
    best_.reset();
  }
}

void BestRunGhost::Record() {
  if (recording_.sampleCount() >= GhostTrack::kMaxSamples) {
    // Makes Finish discard a run that outgrows the limit during the race, instead of keeping a
    // track with its end cut off.
    recordTooLong_ = true;
    return;
  }
  std::vector<GhostTrack::BonePose> poses;
  poses.reserve(playerBones.size());
  // A missing bone still gets a default pose, so the later bones keep their indices.
  for (engine::Node* bone : playerBones)
    poses.push_back(bone ? GhostTrack::BonePose{bone->position(), bone->rotation()}
                         : GhostTrack::BonePose{});
  recording_.AppendSample(poses);
}

void BestRunGhost::Play(float seconds) {
  // The ghost vanishes once its own run is over: with a best time of 30.00 s it is hidden at 30.02
  // s, even if the player is still racing.
  const bool show = ghostShown && best_ && seconds <= best_->finishSeconds();
  ShowFigure(show);
  if (!show) return;
  for (size_t i = 0; i < ghostBones.size(); ++i) {
    if (!ghostBones[i]) continue;
    const GhostTrack::BonePose pose = best_->PoseAt(static_cast<int>(i), seconds);
    ghostBones[i]->SetPose(pose.position + offset, pose.rotation);
  }
}

void BestRunGhost::Finish(float seconds) {
  raceOver_ = true;
  ShowFigure(false);
  if (recordTooLong_ || recording_.sampleCount() < 2) return;
  // A tie keeps the older run: against a best of 31.40 s, 31.40 s is dropped and 31.38 s goes on
  // to be saved.
  if (best_ && best_->finishSeconds() <= seconds) return;
  // FixedUpdate calls Finish before its own sampling, so this pose isn't taken twice. A finish at
  // step 1002 follows the regular sample of step 1000.
  Record();  // the pose at the line, so that the ghost reaches it
  recording_.SetFinishSeconds(seconds);
  const std::string name = FileName(LevelIndex());
  const std::string bytes = recording_.Encode();
  std::string error;
  if (!engine::SaveFile::Write(name, bytes, error)) {
    engine::Debug::Warn("game", "ghost: the best run cannot be kept: " + error);
    return;
  }
  // Reached only after a successful write, so the report doesn't claim a run that failed to reach
  // the disk.
  saved_ = true;
  char line[160];
  std::snprintf(line, sizeof line, "Ghost: best run of level %d kept: %.2f s, %d frames, %zu bytes",
                LevelIndex() + 1, seconds, recording_.sampleCount(), bytes.size());
  engine::Debug::Log(line);
}

void BestRunGhost::WriteReport(engine::Report& report) const {
  report.Set("ghost", "enabled", ghostShown);
  report.Set("ghost", "shown", wasShown_);
  report.Set("ghost", "frames", static_cast<long long>(best_ ? best_->sampleCount() : 0));
  // A run saved just now has beaten the loaded one, so its time comes first; otherwise the loaded
  // track's time counts, and 0 means there is neither.
  const float bestTime = saved_ ? recording_.finishSeconds() : best_ ? best_->finishSeconds() : 0;
  report.Set("ghost", "bestTime", static_cast<double>(bestTime));
  report.Set("ghost", "recordedFrames", static_cast<long long>(recording_.sampleCount()));
  report.Set("ghost", "saved", saved_);
}

}  // namespace game
