#pragma once
#include <vector>

#include "game/dev/level_validator.h"

namespace game {

/// What one player style did on one level over its seeds.
struct BalanceRow {
  int level = 0;
  std::string style;
  double length = 0.0;
  int runs = 0;
  int failedRuns = 0;               // ended without a readable report or with an error status
  double finishSeconds = -1;        // mean flight time of the runs that finished; -1: none did
  int places[5] = {0, 0, 0, 0, 0};  // runs by place 1..4 (bots beyond three count as 4th);
                                    // [0]: the finish never reached
  double overheatShare = 0.0;       // of the runs, the share in which the jetpack overheated
  double deathShare = 0.0;          // of the runs, the share that ended as a game over
  double peakHeat = 0.0;            // mean of the runs' highest heat, as a share of the capacity
  double spineTilt = 0.0;           // mean of the runs' mean spine tilt in flight, in degrees
  double reward = 0.0;              // mean of what the wins paid
  double firstBotSeconds = -1;      // mean finish time of the first bot
  double stallShare = 0.0;          // share of the runs in which a bot stood still over 2 s
  double offTrackShare =
      0.0;  // share of the runs in which a bot's hip went beyond the track's sides
};

/// One band of the balance and whether it holds, with the figure it was judged on.
struct BalanceBand {
  std::string what;
  std::string figure;
  bool holds = false;
};

/// The rows of the table: every level by style, from the plays of `--balance`.
std::vector<BalanceRow> BalanceRows(const std::vector<PlayCheck>& plays, int levels);
/// The bands the game's balance holds, judged on `rows` (eight levels or more: the first eight
/// are judged).
std::vector<BalanceBand> JudgeBalance(const std::vector<BalanceRow>& rows, int levels);
/// Prints the table and the bands to stdout; true when every band holds.
bool PrintBalance(const std::vector<PlayCheck>& plays, int levels);

}  // namespace game
