// The player's hip is the one object tagged "Hip": the finish line, the cannon's aim and the
// multiplier wall find it by that tag, so a bot's hip tagged alike would be found in its place
// by whichever came first in the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/game/support/game_world.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

TEST(HipTag, OnlyThePlayersHipCarriesItInEveryRaceScene) {
  for (const char* scene : {"assets/samples/race.json", "assets/scenes/main.json"}) {
    SCOPED_TRACE(scene);
    GameWorld game;
    game.LoadBuildList({engine::test::SourcePath(scene)});
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    std::vector<std::string> tagged;
    for (engine::GameObject* o : game.engine().objects())
      if (o && o->CompareTag("Hip")) {
        bool players = false;
        for (engine::Node* n = &o->node(); n; n = n->parent()) players |= n == &player->node();
        tagged.push_back(o->name() + (players ? " (the player's)" : " (not the player's)"));
      }
    EXPECT_EQ(tagged, std::vector<std::string>{"Hip (the player's)"});
  }
}

}  // namespace
}  // namespace game::test
