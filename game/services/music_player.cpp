#include "game/services/music_player.h"

#include "engine/core/game_object.h"

namespace game {

MusicPlayer::~MusicPlayer() {
  if (instance == this) instance = nullptr;
}

void MusicPlayer::Awake() {
  if (instance && instance != this && !instance->isDestroying()) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
