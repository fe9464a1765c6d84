// The player's ragdoll in the main scene's first level under a person's holds (presses and
// gaps of 0.3 to 0.8 s, from a fixed seed, through the input path): the spine's upright torque
// keeps it upright enough to read its height, and without the torque the holds tumble it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/flow/game_manager.h"
#include "game/player/jetpack.h"
#include "tests/game/support/game_world.h"
#include "tests/support/program_run.h"

namespace game::test {
namespace {

constexpr double kFlightSeconds = 15.0;
constexpr unsigned kHoldPatterns = 4;

// The main scene with the player's jetpack's upright torque set to `torque`.
std::string MainSceneWithUprightTorque(float torque) {
  nlohmann::json scene = nlohmann::json::parse(
      engine::test::ReadTextFile(engine::test::SourcePath("assets/scenes/main.json")));
  std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& node) {
    if (node.is_object() && node.value("type", "") == "Jetpack" && node.value("isPlayer", false))
      node["uprightTorque"] = torque;
    if (node.is_structured())
      for (nlohmann::json& child : node) visit(child);
  };
  visit(scene);
  return scene.dump();
}

// The spine's mean tilt in degrees over a flight in `scene` under the holds of pattern `seed`,
// sampled each frame while the race runs.
double MeanTiltUnderHolds(const std::string& scene, unsigned seed) {
  GameWorld game;
  engine::Random::Seed(seed);
  game.LoadBuildList({scene});
  game.Frames(2);
  game.Tap(kOffInterface);
  game.Frames(1);
  EXPECT_EQ(GameManager::instance->CurrentGameState(), GameManager::GameState::Play);
  Jetpack* jetpack = engine::GameObject::FindWithTag("Player")->GetComponent<Jetpack>();
  std::mt19937 holds(seed);
  const auto holdSeconds = [&holds] {
    return 0.3 + 0.5 * static_cast<double>(holds() - holds.min()) /
                     static_cast<double>(holds.max() - holds.min());
  };
  double tiltSum = 0.0;
  int samples = 0;
  bool holding = false;
  double nextChange = 0.0;
  const double frame = 1.0 / 60.0;
  for (double t = 0.0; t < kFlightSeconds; t += frame) {
    if (GameManager::instance->CurrentGameState() != GameManager::GameState::Play) break;
    if (t >= nextChange) {
      holding ? game.Release(kOffInterface) : game.PressAndHold(kOffInterface);
      holding = !holding;
      nextChange = t + holdSeconds();
    }
    game.Frames(1);
    tiltSum += jetpack->SpineTilt();
    ++samples;
  }
  EXPECT_GT(samples, 300) << "the holds fly for at least five seconds before the race ends";
  return samples > 0 ? tiltSum / samples : 0.0;
}

struct UprightCase {
  const char* name;
  bool sceneTorque;  // the main scene as it is; else its torque set to 0
  double leastMeanTilt;
  double mostMeanTilt;
};

class UprightFlight : public ::testing::TestWithParam<UprightCase> {};

TEST_P(UprightFlight, TheSpinesMeanTiltUnderAPersonsHolds) {
  const UprightCase& c = GetParam();
  const std::string dir = engine::test::MakeTempDir("upright-flight");
  std::string scene = engine::test::SourcePath("assets/scenes/main.json");
  if (!c.sceneTorque) {
    scene = dir + "/main_without_upright_torque.json";
    std::ofstream(scene) << MainSceneWithUprightTorque(0.0f);
  }
  double meanTilt = 0.0;
  for (unsigned pattern = 1; pattern <= kHoldPatterns; ++pattern)
    meanTilt += MeanTiltUnderHolds(scene, pattern) / kHoldPatterns;
  std::filesystem::remove_all(dir);
  EXPECT_GE(meanTilt, c.leastMeanTilt);
  EXPECT_LE(meanTilt, c.mostMeanTilt);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, UprightFlight,
    ::testing::Values(UprightCase{"TheScenesTorqueKeepsItUpright", true, 0.0, 30.0},
                      UprightCase{"WithoutTheTorqueItTumbles", false, 40.0, 180.0}),
    [](const ::testing::TestParamInfo<UprightCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
