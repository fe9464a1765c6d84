#pragma once

#include <cstdint>
#include <string>

#include "engine/core/run_options.h"

namespace game {

class AutoPlayer;

/// Adds the built-in player on an object that survives scene loads, its own random choices
/// seeded with `seed`, flying in `style` ("skilled", "careless" or "random"); returns it.
AutoPlayer* AddAutoPlayer(bool randomMenus, uint64_t seed, const std::string& style = "skilled");
/// Makes the next scene load play level index `level`, as a pick on the level-select screen
/// does (through the surviving ToLoadLevelChecker, made here when there is none yet); unless
/// `stored`, a level beyond the reached one is played without being stored as progress.
void ChooseLevel(int level, bool stored = true);
/// What the command line asks of the game before the first scene loads: the built-in player
/// and the starting level.
void PrepareRun(const engine::RunOptions& options);

}  // namespace game
