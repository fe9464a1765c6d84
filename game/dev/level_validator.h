#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

/// One aimed shot of the cannon, followed along the barrel for the whole flight.
struct ShotCheck {
  int level = 0;
  int setUp = 0;
  float aimHeight = 0.0f;
  int multiplier = 0;  // the section the shot enters first; 0: none within the flight
  int section = -1;    // its index among the set-up's sections; -1: none
};

/// The shots of one level, and the multiplier of every section of each set-up's wall in scene
/// order (by set-up index), so that a section no shot enters can be named.
struct LevelShots {
  std::vector<ShotCheck> shots;
  std::vector<std::vector<int>> sections;
};

/// One autoplayed run of a level, as its report tells it.
struct PlayCheck {
  int level = 0;
  unsigned seed = 0;
  std::string style = "skilled";  // the balance table's player: skilled, careless, random, or
                                  // upgraded (skilled, with the jetpack upgraded)
  int jetpackUpgrade = 1;         // the jetpack upgrade's stored level when the run starts
  int exitStatus = 0;
  std::string state;  // the game's state at the end ("Win", "GameOver", ...)
  double flightSeconds = -1.0;
  long long armorAtFinish = -1;  // armor pieces left at the finish; -1: the finish not reached
  int bots = 0;
  int botsFinished = 0;
  std::vector<std::string> botsNotFinished;  // "name: why"
  std::string problem;                       // empty when the run passes
  // What the balance table reads.
  bool finished = false;  // the player crossed the finish line
  int place = 0;          // the player's place at the finish; 0 without one
  std::string gameOverReason;
  double length = 0.0;     // metres from the start line to the finish line
  double peakHeat = 0.0;   // the jetpack's highest heat, as a share of its capacity
  double spineTilt = 0.0;  // the spine's mean tilt from upright in flight, in degrees
  bool overheated = false;
  long long reward = 0;           // what the win paid
  double firstBotSeconds = -1.0;  // the first bot's finish time, estimated from its pace when
                                  // the run ended first; -1 without a bot
  bool firstBotEstimated = false;
  double longestBotStall = 0.0;  // seconds, the longest any bot stood still
  double widestBotX = 0.0;       // the farthest any bot's hip went from the track's middle
};

/// The level check's limits.
struct LevelCheckRules {
  int aimHeights = 24;
  double minFlightSeconds = 30.0;
  double maxFlightSeconds = 60.0;
  unsigned firstSeed = 1;
  unsigned lastSeed = 10;
};

/// Makes a fresh folder under $TMPDIR (or /tmp); empty when it cannot.
std::string MakeScratchFolder();
/// Removes a folder made by MakeScratchFolder with all it holds.
void RemoveFolder(const std::string& path);
/// The path by which this program can start itself again.
std::string ProgramPath(const char* argv0);

/// Sets the problem of a play from its report (empty when it passes).
void JudgePlay(PlayCheck& play, const LevelCheckRules& rules);

/// Reads a run's JSON report into `play` (false with a reason in `play.problem`).
bool ReadPlayReport(const std::string& reportText, PlayCheck& play);

/// Follows `heights` aimed shots per final set-up of the loaded scene's level: for each, the path
/// the shot carries the hip along and the first multiplier section on it. The scene must be
/// loaded and started; the cannon's platform is raised here.
LevelShots CheckShots(engine::Engine& engine, int level, int heights);

/// The problem of one set-up's shots: the first aim that enters no section, else the sections
/// that no aim enters ("$15 (section 7), $20 (section 8) entered by no aim"); empty when every
/// aim enters a section and every section is entered.
std::string ShotsProblem(const std::vector<ShotCheck>& shots, const std::vector<int>& sections);

/// Plays each of `plays` (its level, seed and style) to its result in a child process of
/// `program`, several at once, each with its saves in a folder under `scratch`; fills in what
/// each run's report tells.
void RunPlays(const std::string& program, const engine::RunOptions& options,
              const std::string& scene, const std::string& scratch, std::vector<PlayCheck>& plays);

/// The whole check, as `--validate-levels` runs it: the shots of every level and set-up in this
/// process, then every level played by the autoplayer for each seed in child processes of
/// `program` (several at once); prints a table to stdout. With `balanceSeeds` > 0 (as
/// `--balance` runs it) every level is also played by the careless and the random player for
/// that many seeds, and the balance table follows, its bands checked. Returns 0 when all pass,
/// 1 on any failure, 2 when the check could not run.
int ValidateLevels(const std::string& program, const engine::RunOptions& options,
                   engine::Engine& engine, const LevelCheckRules& rules = {},
                   unsigned balanceSeeds = 0);

}  // namespace game
