// The best run's ghost: its track kept as bytes and read back, what a damaged or older file
// does, and two races of one level played as a user plays them, the second beside the first's
// ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/flow/level_manager.h"
#include "game/player/best_run_ghost.h"
#include "game/player/ghost_track.h"
#include "tests/game/support/game_world.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec3;

GhostTrack TwoBoneTrack(int samples) {
  GhostTrack track(2, 0.1f);
  for (int i = 0; i < samples; ++i) {
    const float x = static_cast<float>(i);
    track.AppendSample(
        {{Vec3(x, 1.0f, 2.0f * x), Quat(1.0f, 0.0f, 0.0f, 0.0f)},
         {Vec3(-x, 0.5f, 0.0f), glm::angleAxis(glm::radians(9.0f * x), Vec3(0.0f, 1.0f, 0.0f))}});
  }
  track.SetFinishSeconds(0.1f * static_cast<float>(samples - 1));
  return track;
}

TEST(GhostTrack, KeepsItsPosesThroughItsBytes) {
  const GhostTrack track = TwoBoneTrack(20);
  std::string error;
  const std::optional<GhostTrack> read = GhostTrack::Decode(track.Encode(), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->boneCount(), 2);
  EXPECT_EQ(read->sampleCount(), 20);
  EXPECT_FLOAT_EQ(read->sampleSeconds(), 0.1f);
  EXPECT_FLOAT_EQ(read->finishSeconds(), 1.9f);
  const GhostTrack::BonePose pose = read->PoseAt(1, 1.0f);
  EXPECT_NEAR(pose.position.x, -10.0f, 1e-4f);
  const float angle = glm::degrees(glm::angle(pose.rotation));
  EXPECT_NEAR(angle, 90.0f, 0.05f);  // rotations are kept to 1/32767
}

TEST(GhostTrack, PosesBetweenSamplesAreInterpolatedAndHeldAtTheEnds) {
  const GhostTrack track = TwoBoneTrack(5);
  EXPECT_NEAR(track.PoseAt(0, 0.25f).position.x, 2.5f, 1e-4f);
  EXPECT_NEAR(track.PoseAt(0, 0.25f).position.z, 5.0f, 1e-4f);
  EXPECT_NEAR(glm::degrees(glm::angle(track.PoseAt(1, 0.15f).rotation)), 13.5f, 1e-3f);
  EXPECT_NEAR(track.PoseAt(0, -1.0f).position.x, 0.0f, 1e-6f);
  EXPECT_NEAR(track.PoseAt(0, 60.0f).position.x, 4.0f, 1e-6f);
}

struct Damage {
  const char* what;
  std::function<void(std::string&)> apply;
  const char* reason;  // the start of the error
};

void PutU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

const Damage kDamages[] = {
    {"empty", [](std::string& b) { b.clear(); }, "not a ghost file"},
    {"another kind of file", [](std::string& b) { b[0] = 'X'; }, "not a ghost file"},
    {"an older version", [](std::string& b) { PutU32(b, 8, GhostTrack::kVersion - 1); },
     "written by another version"},
    {"a newer version", [](std::string& b) { PutU32(b, 8, GhostTrack::kVersion + 1); },
     "written by another version"},
    {"cut short", [](std::string& b) { b.resize(b.size() - 30); }, "is "},
    {"one byte changed", [](std::string& b) { b[60] ^= 0x10; }, "is damaged"},
    {"absurd counts", [](std::string& b) { PutU32(b, 16, 0xffffffffu); }, "holds 2 bones and"},
};

TEST(GhostTrack, RefusesBytesItDidNotWriteSayingWhy) {
  const std::string good = TwoBoneTrack(6).Encode();
  for (const Damage& damage : kDamages) {
    std::string bytes = good;
    damage.apply(bytes);
    std::string error;
    EXPECT_FALSE(GhostTrack::Decode(bytes, error)) << damage.what;
    EXPECT_EQ(error.rfind(damage.reason, 0), 0u) << damage.what << ": " << error;
  }
}

TEST(GhostTrack, AMinuteOfRaceStaysSmall) {
  // The player's eleven bones at the game's rate of ten samples a second.
  GhostTrack track(11, 0.1f);
  for (int i = 0; i < 600; ++i) track.AppendSample(std::vector<GhostTrack::BonePose>(11));
  EXPECT_LT(track.Encode().size(), 150u * 1024u);
}

// The main scene's race with a ghost kept for its first level: a straight flight along the track.
class GhostInTheRace : public ::testing::Test {
 protected:
  // Keeps the flight as the best run, flown on the first level as it is now or on another layout
  // of it, and starts the race.
  void StartRace(bool onThisLayout = true) {
    game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
    game.Frames(2);
    ASSERT_NE(LevelManager::instance.get(), nullptr);
    const uint32_t layout = LevelManager::instance->CurrentLayoutSignature();
    ASSERT_NE(layout, 0u);
    GhostTrack track(11, 0.1f);
    for (int i = 0; i < 100; ++i)
      track.AppendSample(std::vector<GhostTrack::BonePose>(
          11, {Vec3(0.0f, 1.0f, 0.5f * static_cast<float>(i)), Quat(1.0f, 0.0f, 0.0f, 0.0f)}));
    track.SetFinishSeconds(9.9f);
    track.SetLayout(onThisLayout ? layout : layout + 1);
    std::string error;
    ASSERT_TRUE(engine::SaveFile::Write(BestRunGhost::FileName(0), track.Encode(), error)) << error;
    engine::Debug::ClearCaptured();
    engine::Input::Queue(engine::InputEvent::KeyDown(engine::Key::Space));
    engine::Input::Queue(engine::InputEvent::KeyUp(engine::Key::Space));
    game.RunFor(2.0);
  }
  engine::GameObject* Figure() { return engine::GameObject::Find("Ghost Figure"); }

  GameWorld game;
};

TEST_F(GhostInTheRace, FliesTheKeptRunBesideThePlayerAndTouchesNothing) {
  StartRace();
  ASSERT_NE(Figure(), nullptr) << "the ghost shows once the race starts";
  const Vec3 hip = Figure()->node().Find("Hip")->position();
  EXPECT_NEAR(hip.x, 1.5f, 1e-3f) << "a lane beside the player's";
  EXPECT_NEAR(hip.z, 0.5f * 19.0f, 0.6f) << "where the kept run was two seconds in";
  std::vector<engine::Node*> todo{&Figure()->node()};
  while (!todo.empty()) {
    engine::Node* n = todo.back();
    todo.pop_back();
    for (engine::Node* c : n->children()) todo.push_back(c);
    EXPECT_EQ(n->gameObject()->GetComponent<engine::Collider>(), nullptr)
        << n->gameObject()->name();
    EXPECT_EQ(n->gameObject()->GetComponent<engine::Rigidbody>(), nullptr)
        << n->gameObject()->name();
    EXPECT_NE(n->gameObject()->tag(), "Bot") << n->gameObject()->name();
  }
  game.RunFor(8.5);
  EXPECT_EQ(Figure(), nullptr) << "gone once the kept run reached its finish";
}

TEST_F(GhostInTheRace, ThePauseMenusSwitchHidesItAtOnce) {
  StartRace();
  ASSERT_NE(Figure(), nullptr);
  for (const char* name : {"Pause Button", "Pause Ghost Button"}) {
    engine::GameObject* button = engine::GameObject::Find(name);
    engine::Vec2 corners[4];
    ASSERT_TRUE(button && button->GetComponent<engine::RectTransform>()->GetScreenCorners(corners))
        << name;
    game.Tap((corners[0] + corners[2]) * 0.5f);
    game.Frames(2);
  }
  EXPECT_EQ(Figure(), nullptr);
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("GhostShown", 1), 0);
}

// A run kept before the level's layout changed (a new version of the game) would fly through
// where the hazards stand now: it is not shown, and one line says why.
TEST_F(GhostInTheRace, ARunKeptOnAnotherLayoutOfTheLevelIsNotShown) {
  StartRace(false);
  EXPECT_EQ(Figure(), nullptr);
  int lines = 0;
  for (const std::string& line : engine::Debug::Captured())
    if (line.find("ghost: ghost_level_1.bin was flown on another layout of the level") !=
        std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
}

// Races of the first level played by the built-in player on one save folder.
class GhostRaces : public ::testing::Test {
 protected:
  void SetUp() override { dir = engine::test::MakeTempDir("ghost-races"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  nlohmann::json Race(int seed, std::string* output = nullptr) {
    const std::string report = dir + "/report.json";
    std::filesystem::remove(report);
    const engine::test::ProgramRun run = engine::test::RunOverheat(
        "--headless --autoplay --until-result --max-frames 6000 --seed " + std::to_string(seed) +
        " --assets " + engine::test::SourcePath("assets") + " --scene " +
        engine::test::SourcePath("assets/scenes/main.json") + " --data-dir " + dir +
        "/data --report " + report);
    EXPECT_EQ(run.status, 0) << run.output;
    if (output) *output = run.output;
    return nlohmann::json::parse(engine::test::ReadTextFile(report), nullptr, false);
  }
  // The first of a few seeded races that the built-in player wins (the level's balance may make
  // some seeds lose).
  nlohmann::json FirstWin(std::string* output = nullptr) {
    for (int seed = 1; seed <= 6; ++seed) {
      nlohmann::json report = Race(seed, output);
      if (report["game"]["state"] == "Win") return report;
    }
    ADD_FAILURE() << "the built-in player wins the first level with none of the seeds 1 to 6";
    return nlohmann::json();
  }
  std::string GhostFile() const { return dir + "/data/ghost_level_1.bin"; }

  std::string dir;
};

TEST_F(GhostRaces, TheSecondRaceOfALevelFliesBesideTheFirstsGhost) {
  const nlohmann::json first = FirstWin();
  ASSERT_EQ(first["game"]["state"], "Win");
  EXPECT_EQ(first["ghost"]["shown"], false);
  EXPECT_EQ(first["ghost"]["saved"], true);
  const double firstTime = first["ghost"]["bestTime"];
  EXPECT_GT(firstTime, 10.0);
  const auto bytes = std::filesystem::file_size(GhostFile());
  EXPECT_LT(bytes, 300u * 1024u);

  const nlohmann::json second = Race(7);
  EXPECT_EQ(second["ghost"]["shown"], true);
  EXPECT_GT(second["ghost"]["frames"].get<int>(), 100);
  // The ghost is no racer: the same three bots count for the place.
  EXPECT_EQ(second["autoplay"]["bots"], 3);
  const double secondTime = second["ghost"]["bestTime"];
  EXPECT_LE(secondTime, firstTime);
  EXPECT_EQ(second["ghost"]["saved"].get<bool>(), secondTime < firstTime);
}

TEST_F(GhostRaces, ADamagedGhostIsIgnoredWithOneLineAndTheNextFinishReplacesIt) {
  std::filesystem::create_directories(dir + "/data");
  std::ofstream(GhostFile(), std::ios::binary) << "OHGHOST\0 not what the game wrote";
  std::string output;
  const nlohmann::json report = FirstWin(&output);
  ASSERT_EQ(report["game"]["state"], "Win");
  EXPECT_EQ(report["ghost"]["shown"], false);
  EXPECT_EQ(report["ghost"]["saved"], true);
  size_t lines = 0;
  for (size_t at = output.find("ghost: "); at != std::string::npos;
       at = output.find("ghost: ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << output;
  std::string error;
  EXPECT_TRUE(GhostTrack::Decode(engine::test::ReadTextFile(GhostFile()), error)) << error;
}

TEST_F(GhostRaces, SwitchedOffTheGhostStaysHiddenAndTheBestRunIsStillKept) {
  ASSERT_EQ(FirstWin()["game"]["state"], "Win");
  {
    engine::SettingsStore store;  // as the settings menu leaves it
    ASSERT_TRUE(store.Open(dir + "/data"));
    store.SetInt("GhostShown", 0);
  }
  const nlohmann::json report = Race(1);
  EXPECT_EQ(report["ghost"]["enabled"], false);
  EXPECT_EQ(report["ghost"]["shown"], false);
  EXPECT_GT(report["ghost"]["frames"].get<int>(), 100);  // still there for when it is back on
}

}  // namespace
}  // namespace game::test
