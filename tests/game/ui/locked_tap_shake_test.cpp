// The level select of the main scene: one button per level layout, a lock on the levels not
// reached yet, and a tap on a locked level answered with a shake and a sound instead of nothing.
#include "game/ui/locked_tap_shake.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"

namespace game::test {
namespace {

const std::string kMainScene = engine::test::SourcePath("assets/scenes/main.json");

// The level layouts the scene's LevelManager plays.
size_t LevelLayouts() {
  std::ifstream in(kMainScene);
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const nlohmann::json& object : scene.at("objects"))
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
      if (c.at("type") == "LevelManager") return c.at("levels").size();
  return 0;
}

engine::Vec2 Middle(const std::string& name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  engine::Vec2 corners[4];
  if (!object || !object->GetComponent<engine::RectTransform>()->GetScreenCorners(corners))
    ADD_FAILURE() << "no element \"" << name << "\" shows";
  return (corners[0] + corners[2]) * 0.5f;
}

// The main scene with levels 1 and 2 reached, its level select opened by a tap.
class LevelSelect : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void Open() {
    game = std::make_unique<GameWorld>();
    engine::SettingsStore::Current().SetInt("ReachedLevel", 1);
    game->LoadBuildList({kMainScene});
    game->Frames(2);
    game->Tap(Middle("Level Select Button"));
    game->Frames(2);
    engine::Audio::ClearPlayed();
  }
  engine::Node& Level(int n) {
    return engine::GameObject::Find("Level " + std::to_string(n))->node();
  }
  bool LockShows(int n) {
    for (engine::Node* child : Level(n).children())
      if (child->gameObject()->name() == "Level Lock") return child->gameObject()->activeSelf();
    ADD_FAILURE() << "level " << n << " has no lock icon";
    return false;
  }

  std::unique_ptr<GameWorld> game;
};

TEST_F(LevelSelect, OneButtonPerLayoutWithTheLockOnTheLevelsNotReached) {
  const size_t layouts = LevelLayouts();
  ASSERT_GT(layouts, 2u);
  engine::GameObject* holder = engine::GameObject::Find("Level Buttons");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->node().children().size(), layouts);
  for (int n = 1; n <= static_cast<int>(layouts); ++n) EXPECT_EQ(LockShows(n), n > 2) << n;
}

TEST_F(LevelSelect, ATapOnALockedLevelShakesItAndPlaysASound) {
  const struct {
    int level;
    bool locked;
  } cases[] = {{3, true}, {8, true}, {2, false}};
  for (const auto& c : cases) {
    Open();
    const float restX = Level(c.level).localPosition().x;
    auto* shake = Level(c.level).gameObject()->GetComponent<LockedTapShake>();
    game->Tap(Middle("Level " + std::to_string(c.level)));  // press and release in one frame
    game->Frames(3);
    if (!c.locked) {
      // An open level starts its race instead: the menu goes and the level plays.
      EXPECT_EQ(engine::GameObject::Find("Level Buttons"), nullptr) << c.level;
      continue;
    }
    EXPECT_TRUE(shake->isShaking()) << c.level;
    EXPECT_NE(Level(c.level).localPosition().x, restX) << c.level;
    EXPECT_EQ(engine::Audio::Played().size(), 1u) << c.level;
    EXPECT_NE(engine::GameObject::Find("Level Buttons"), nullptr) << "the menu stays open";
    game->RunFor(1.0);
    EXPECT_FALSE(shake->isShaking()) << c.level;
    EXPECT_FLOAT_EQ(Level(c.level).localPosition().x, restX) << c.level;
  }
}

}  // namespace
}  // namespace game::test
