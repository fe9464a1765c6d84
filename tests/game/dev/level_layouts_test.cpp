// The eight level layouts as the main scene lists them: each loads, runs from behind the start
// line to its own finish line, and holds gems and every kind of obstacle; on every level the
// finish area stands at the layout's finish line and the ground reaches past its multiplier
// walls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/physics/physics.h"
#include "game/dev/auto_player.h"
#include "game/dev/run_setup.h"
#include "game/finish/multiplier_wall.h"
#include "game/flow/level_layout.h"
#include "game/flow/level_manager.h"
#include "game/obstacles/armor_destructor.h"
#include "game/obstacles/bomb.h"
#include "game/obstacles/destructible_element.h"
#include "game/obstacles/gem.h"
#include "game/obstacles/glass_panel.h"
#include "game/obstacles/hazard.h"
#include "game/obstacles/move_treadmill.h"
#include "game/obstacles/rotate.h"
#include "game/obstacles/up_down_motion.h"
#include "game/obstacles/waypoint_movement.h"
#include "tests/game/support/game_world.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

nlohmann::json MainScene() {
  return nlohmann::json::parse(
      engine::test::ReadTextFile(engine::test::SourcePath("assets/scenes/main.json")));
}

std::vector<std::string> LevelList(const nlohmann::json& scene) {
  for (const nlohmann::json& object : scene["objects"])
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "LevelManager")
        return c.value("levels", std::vector<std::string>{});
  return {};
}

TEST(LevelLayouts, TheMainSceneListsEightDifferentLayouts) {
  const std::vector<std::string> levels = LevelList(MainScene());
  ASSERT_GE(levels.size(), 8u);
  EXPECT_EQ(std::set<std::string>(levels.begin(), levels.end()).size(), levels.size());
}

class EachLayout : public ::testing::TestWithParam<int> {};

TEST_P(EachLayout, RunsToTheFinishAndHoldsEveryKindOfObstacle) {
  const nlohmann::json scene = MainScene();
  const std::vector<std::string> levels = LevelList(scene);
  ASSERT_LT(static_cast<size_t>(GetParam()), levels.size());
  GameWorld game;
  const std::vector<engine::GameObject*> roots =
      game.Load(R"({"objects": [{"name": "Level", "template": ")" + levels[GetParam()] + R"("}]})");
  ASSERT_EQ(roots.size(), 1u);
  game.Frames(1);
  const engine::GameObject* layout = roots[0];
  const LevelLayout* data = layout->GetComponent<LevelLayout>();
  ASSERT_NE(data, nullptr) << "the layout's root carries no LevelLayout";

  struct Kind {
    const char* name;
    size_t count;
  };
  const Kind kinds[] = {
      {"armor breakers", layout->GetComponentsInChildren<ArmorDestructor>(true).size()},
      {"deadly hazards", layout->GetComponentsInChildren<Hazard>(true).size()},
      {"bombs", layout->GetComponentsInChildren<Bomb>(true).size()},
      {"glass panels", layout->GetComponentsInChildren<GlassPanel>(true).size()},
      {"destructible walls", layout->GetComponentsInChildren<DestructibleElement>(true).size()},
      {"treadmills", layout->GetComponentsInChildren<MoveTreadmill>(true).size()},
      {"spinners", layout->GetComponentsInChildren<Rotate>(true).size()},
      {"bobbing props", layout->GetComponentsInChildren<UpDownMotion>(true).size()},
      {"waypoint props", layout->GetComponentsInChildren<WaypointMovement>(true).size()},
      {"gems", layout->GetComponentsInChildren<Gem>(true).size()}};
  for (const Kind& k : kinds) EXPECT_GT(k.count, 0u) << "no " << k.name;

  // The ground is there to stand on from behind the start line to the finish line.
  const float finish = data->FinishZ();
  EXPECT_GE(finish, 250.0f);
  EXPECT_LE(finish, 450.0f);
  for (float z : {-5.0f, 0.0f, finish * 0.5f, finish - 0.5f})
    EXPECT_TRUE(engine::Physics::Raycast({0.0f, 10.0f, z}, {0.0f, -1.0f, 0.0f}, 11.0f))
        << "no ground at z " << z;

  // Nothing blocks the whole height of the track at its middle: a character that cannot steer
  // sideways always has a way through.
  AutoPlayer* looker = AddAutoPlayer(false, 1);
  for (float z = 0.0f; z < finish; z += 2.0f) {
    bool open = false;
    for (float h = 1.5f; h <= 5.5f && !open; h += 0.5f)
      open = !looker->BlockedAhead({0.0f, h, z}, h, 2.0f);
    EXPECT_TRUE(open) << "no way through at z " << z;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLayout, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Layout" + std::to_string(info.param);
                         });

// On every level the finish line stands at the layout's finish, the cannon and the walls follow
// it, and a shot player who drops in front of a wall's sections or past its side lands on ground.
TEST(LevelLayouts, TheFinishAreaFollowsEachLevelsFinishLineWithGroundPastItsWalls) {
  std::vector<float> finishes;
  for (int level = 0; level < 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    GameWorld game;
    ChooseLevel(level);
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_NE(LevelManager::instance, nullptr);
    const LevelLayout* layout = LevelManager::instance->CurrentLayout();
    ASSERT_NE(layout, nullptr);
    engine::GameObject* line = engine::GameObject::FindWithTag("FinishLine");
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->node().position().z, layout->FinishZ());
    finishes.push_back(layout->FinishZ());
    std::vector<MultiplierWall*> walls;
    for (engine::Component* c : game.engine().components())
      if (auto* wall = dynamic_cast<MultiplierWall*>(c)) walls.push_back(wall);
    ASSERT_GE(walls.size(), 2u);
    for (MultiplierWall* wall : walls) {
      const float z = wall->node().position().z;
      EXPECT_GT(z, layout->FinishZ());
      for (const engine::Vec3& from :
           {engine::Vec3(0.0f, 20.0f, z - 2.0f), engine::Vec3(6.0f, 20.0f, z + 4.0f)}) {
        engine::RaycastHit hit;
        const bool landed = engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, hit, 30.0f);
        EXPECT_TRUE(landed && hit.point.y < 0.0f)
            << "no ground under " << from.x << ", " << from.z << " by the wall at z " << z;
      }
    }
  }
  // Longer level after level.
  for (size_t i = 1; i < finishes.size(); ++i) EXPECT_GT(finishes[i], finishes[i - 1]);
}

}  // namespace
}  // namespace game::test
