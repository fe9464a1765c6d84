#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Keeps the background music playing across scene loads: the first music player created
/// survives every load, and the copy that each reloaded scene brings removes itself at creation.
/// The music is the AudioSource on the same object (scene data), listed after the MusicPlayer so
/// that a copy removed at creation never starts it.
class MusicPlayer : public engine::Component {
 public:
  static inline engine::Single<MusicPlayer> instance;
  static void Describe(engine::TypeBuilder<MusicPlayer>&) {}
  ~MusicPlayer() override;

  void Awake() override;
};

}  // namespace game
