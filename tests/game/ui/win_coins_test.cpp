// The win screen of the main scene: claiming the reward sends the coins from the reward to the
// balance on short and tall phones alike, and both buttons go quiet so the reward is paid once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

engine::Vec2 Middle(const std::string& name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  engine::Vec2 corners[4];
  if (!object || !object->GetComponent<engine::RectTransform>()->GetScreenCorners(corners)) {
    ADD_FAILURE() << "no element \"" << name << "\" shows";
    return {};
  }
  return (corners[0] + corners[2]) * 0.5f;
}

TEST(WinScreen, ClaimedCoinsFlyToTheBalanceOnEveryPhoneHeight) {
  for (const auto& [w, h] : {std::pair{540, 960}, {540, 1170}}) {
    GameWorld game;
    engine::Screen::SetSize(w, h);
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    engine::Input::SetDeveloperShortcuts(true);
    game.Tap(kOffInterface, 1);  // the developer's instant win
    game.RunFor(2.0);
    game.Tap(Middle("Claim Button"));  // press and release in one frame
    game.Frames(2);
    EXPECT_FALSE(game.FindComponent<engine::Button>("Claim Button")->interactable());
    EXPECT_FALSE(game.FindComponent<engine::Button>("Next Button")->interactable());
    game.RunFor(1.5);
    const engine::Vec2 balance = Middle("Money Icon");
    for (int i = 0; i < 5; ++i) {
      const engine::Vec2 coin = Middle("Win Coin " + std::to_string(i));
      EXPECT_LT(std::hypot(coin.x - balance.x, coin.y - balance.y), 20.0f)
          << w << "x" << h << ": coin " << i << " at " << coin.x << "," << coin.y
          << ", the balance at " << balance.x << "," << balance.y;
    }
    engine::Input::SetDeveloperShortcuts(false);
    engine::Screen::SetSize(540, 960);
  }
}

}  // namespace
}  // namespace game::test
