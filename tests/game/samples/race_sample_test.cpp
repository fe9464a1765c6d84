// The race sample played by the program from the first tap to the reward: its scripted hands
// start the race, hold, release and hold the jetpack down the course, and tap to fire the
// cannon into the picked set-up's multiplier wall.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

using Json = nlohmann::json;

// The z that the hip's travel is compared with; it has to agree with where the sample scene puts
// its finish line.
constexpr float kFinishLineZ = 62.0f;

// Each test gets a temporary folder, and each run a subfolder under the name given to Play. Events
// reads from that same subfolder, so it must be called with the same name after Play has returned.
class RaceSample : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("race-sample"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Plays the sample headless with `extra` options and returns the run's report.
  Json Play(const std::string& name, const std::string& extra) {
    // A folder of its own gives each run an empty save, which the money check relies on, and keeps
    // the reports and logs of two runs apart.
    const std::string data = dir + "/" + name;
    std::filesystem::create_directories(data);
    const ProgramRun run =
        RunOverheat("--headless --quiet --scene " + SourcePath("assets/samples/race.json") +
                    " --data-dir " + data + " --max-frames 3000 --report " + data +
                    "/report.json --log " + data + "/log.txt " + extra);
    // Not an ASSERT, since gtest's fatal assertions can only be used in functions that return
    // void.
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string text = ReadTextFile(data + "/report.json");
    // An empty report becomes an empty object instead of a parse exception, so the caller's own
    // checks fail with a readable message.
    return text.empty() ? Json::object() : Json::parse(text);
  }

  // The file holds one JSON value per line, so each line is parsed separately and blank ones are
  // skipped.
  std::vector<Json> Events(const std::string& name) {
    std::vector<Json> events;
    std::istringstream lines(ReadTextFile(dir + "/" + name + "/analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) events.push_back(Json::parse(line));
    return events;
  }

  std::string dir;
};

TEST_F(RaceSample, PlaysFromTheFirstTapToTheRewardOfTheSectionHit) {
  const Json report = Play("run", "--seed 7 --until-result");
  // The report is const, and nlohmann's const operator[] requires the key to exist, so this has to
  // come before the lookup below.
  ASSERT_TRUE(report.contains("game")) << report.dump(1);
  const Json& game = report["game"];
  EXPECT_EQ(game["state"], "Win") << game.dump(1);
  // Play caps a run at 3000 frames, so a lower count shows that the result ended it rather than
  // the cap.
  EXPECT_LT(report["run"]["frames"].get<long>(), 3000) << "--until-result ended the run";

  EXPECT_EQ(game["finished"], true) << "the player crossed the finish line";
  EXPECT_GE(game["place"].get<int>(), 1);
  EXPECT_LT(game["place"].get<int>(), 3) << "the bots of the sample can be beaten";
  EXPECT_GT(game["hipTravel"].get<double>(), kFinishLineZ) << "the hip flew past the finish";
  EXPECT_GT(game["jetpackHighestHeat"].get<double>(), 0.5);
  EXPECT_GE(game["armorPartsLeft"].get<int>(), 1) << "a run with no armor left is lost";
  EXPECT_GT(game["botProgress.Bot 1"].get<double>(), 10.0);
  EXPECT_GT(game["botProgress.Bot 2"].get<double>(), 10.0);

  // Fatal, because the multiplier and the reward checked next depend on a section having been hit.
  ASSERT_EQ(game["multiplierWallHit"], true) << "the shot entered a section";
  const int multiplier = game["multiplier"];
  EXPECT_GT(multiplier, 1);
  EXPECT_EQ(game["lastReward"], multiplier) << "the win pays the section's multiplier";
  EXPECT_GE(game["gemsTaken"].get<int>(), 1) << "a gem lies on the line the player flies";
  // The whole balance is accounted for: with 2 gems and a section of x3 it must be 5 + 2 + 3 = 10,
  // so a reward paid twice would show up here.
  EXPECT_EQ(game["money"].get<int>(), 5 + game["gemsTaken"].get<int>() + multiplier)
      << "a fresh save starts at 5; each gem pays 1";

  // Over the whole run, the cannon's shot and the wall's hit included.
  EXPECT_EQ(game["nonFiniteBodies"], 0);
  EXPECT_LT(game["maxJointStretch"].get<double>(), 0.5) << "the ragdolls held together";

  const std::string log = ReadTextFile(dir + "/run/log.txt");
  // The line break added to each search text makes the match end where the log line ends; without
  // it "Multiplier x2" would also be found in "Multiplier x20".
  for (const std::string& line :
       {std::string("Started"), std::string("Ended"), "Multiplier x" + std::to_string(multiplier)})
    EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << " in\n" << log;

  const std::vector<Json> events = Events("run");
  // Exactly two events, so a repeated start or finish fails, and the indexing below stays in
  // range.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_start");
  EXPECT_EQ(events[1]["event"], "level_finish");
  EXPECT_EQ(events[1]["params"]["result"], "win");
}

TEST_F(RaceSample, ARecordedRunReplaysToTheSameReport) {
  // Kept in the test's folder, outside both runs' data folders, so that the second run can read
  // what the first one wrote.
  const std::string recording = dir + "/input.rec";
  const Json recorded = Play("recorded", "--seed 11 --until-result --record " + recording);
  // The seed is passed again, and the replay starts from its own empty save, so both runs begin
  // under the same conditions.
  const Json replayed = Play("replayed", "--seed 11 --until-result --replay " + recording);
  // Two runs that failed alike could also give equal reports; asking for a win makes sure that a
  // complete race is being compared.
  ASSERT_EQ(recorded["game"]["state"], "Win");
  // Compares the complete report as text, so any value that differs between the runs fails the
  // test, and the indentation keeps the printed difference readable.
  EXPECT_EQ(replayed.dump(1), recorded.dump(1));
}

}  // namespace
}  // namespace engine::test
