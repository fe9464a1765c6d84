#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

class Jetpack;

/// The player's finger on the jetpack: each physics step, a primary hold that is not over an
/// interface element fires the jetpack, anything else lets it cool.
class PlayerTap : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PlayerTap>& t);

  /// One Activate or Stop on the jetpack.
  void FixedUpdate() override;

 private:
  Jetpack* jetpack = nullptr;
};

}  // namespace game
