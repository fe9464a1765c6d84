// The best run's ghost: its track kept as bytes and read back, what a damaged or older file
// does, and two races of one level played as a user plays them, the second beside the first's
// ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/settings_store.h"
#include "game/player/ghost_track.h"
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
    {"an older version", [](std::string& b) { PutU32(b, 8, 0); }, "written by another version"},
    {"a newer version", [](std::string& b) { PutU32(b, 8, 2); }, "written by another version"},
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

// Races of the first level played by the built-in player on one save folder.
class GhostRaces : public ::testing::Test {
 protected:
  void SetUp() override { dir = engine::test::MakeTempDir("ghost-races"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  nlohmann::json Race(int seed, std::string* output = nullptr, const std::string& extra = "") {
    const std::string report = dir + "/report.json";
    std::filesystem::remove(report);
    const engine::test::ProgramRun run = engine::test::RunOverheat(
        "--headless --autoplay --until-result --max-frames 6000 --seed " + std::to_string(seed) +
        " --assets " + engine::test::SourcePath("assets") + " --scene " +
        engine::test::SourcePath("assets/scenes/main.json") + " --data-dir " + dir +
        "/data --report " + report + " " + extra);
    EXPECT_EQ(run.status, 0) << run.output;
    if (output) *output = run.output;
    return nlohmann::json::parse(engine::test::ReadTextFile(report), nullptr, false);
  }
  std::string GhostFile() const { return dir + "/data/ghost_level_1.bin"; }

  std::string dir;
};

TEST_F(GhostRaces, TheSecondRaceOfALevelFliesBesideTheFirstsGhost) {
  const nlohmann::json first = Race(1);
  ASSERT_EQ(first["game"]["state"], "Win");
  EXPECT_EQ(first["ghost"]["shown"], false);
  EXPECT_EQ(first["ghost"]["saved"], true);
  const double firstTime = first["ghost"]["bestTime"];
  EXPECT_GT(firstTime, 10.0);
  const auto bytes = std::filesystem::file_size(GhostFile());
  EXPECT_LT(bytes, 300u * 1024u);

  const nlohmann::json second = Race(2);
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
  const nlohmann::json report = Race(1, &output);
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
  Race(1);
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
