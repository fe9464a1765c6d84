#include "game/player/player_tap.h"

#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/player/jetpack.h"

namespace game {

void PlayerTap::Describe(engine::TypeBuilder<PlayerTap>& t) {
  t.Field("jetpack", &PlayerTap::jetpack)
      .Require(
          "jetpack", [](const PlayerTap& p) { return p.jetpack != nullptr; },
          "needs the player's jetpack it fires");
}

void PlayerTap::FixedUpdate() {
  if (!jetpack) return;
  // The plain test for the default pointer: unlike the start of the game, no finger is named.
  if (engine::Input::GetMouseButton(0) && !engine::EventSystem::IsPointerOverGameObject())
    jetpack->Activate();
  else
    jetpack->Stop();
}

}  // namespace game
