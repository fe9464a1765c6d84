/*
 * Leaves the choice of the surviving player to KeepFirstAcrossLoads; a destroyed duplicate does
 * not clear the survivor's pointer.
 */
#include "game/services/music_player.h"

#include "engine/data/data.h"
#include "game/keep_first_across_loads.h"

namespace game {

MusicPlayer::~MusicPlayer() {
  if (instance == this) instance = nullptr;
}

void MusicPlayer::Awake() { KeepFirstAcrossLoads(instance, this); }

}  // namespace game
