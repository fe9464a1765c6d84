// The command line's level choice and the level check, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/settings_store.h"
#include "tests/support/case_name.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

using engine::test::ReadTextFile;
using engine::test::RunOverheat;
using engine::test::SourcePath;

// Three layouts and the stores of the level, no player: enough to see which level is played.
const char* kThreeLevels = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "SaveLoadManager"},
    {"type": "LevelManager", "levels": ["tpl:templates/level_1.json", "tpl:templates/level_2.json",
                                        "tpl:templates/level_3.json"],
     "toLoadLevelChecker": "tpl:templates/to_load_level_checker.json"}]}
]})";

// Runs the real program on a small scene in a folder of its own. The data folder lasts for the
// whole test, so what one Run stores is there for the next, which is how the tests look at "the
// next start".
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = engine::test::MakeTempDir("levels-cli");
    scene = dir + "/three.json";
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the program reads it.
    std::ofstream(scene) << kThreeLevels;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  nlohmann::json Run(const std::string& args) {
    const std::string report = dir + "/r.json";
    const engine::test::ProgramRun run =
        RunOverheat("--headless --quiet --assets " + SourcePath("assets") + " --scene " + scene +
                    " --data-dir " + dir + "/data --max-frames 3 --report " + report + " " + args);
    // Not an ASSERT, as those need a function that returns void. The parse below therefore still
    // runs after a failure, and yields a discarded value instead of throwing when the report is
    // not valid JSON.
    EXPECT_EQ(run.status, 0) << run.output;
    return nlohmann::json::parse(ReadTextFile(report), nullptr, false);
  }

  std::string dir;
  std::string scene;
};

struct Choice {
  const char* args;
  int played;
};
// Without options args is empty and would print as nothing, so that case gets words of its own.
void PrintTo(const Choice& c, std::ostream* os) { *os << (*c.args ? c.args : "no option"); }

class StartLevelChoice : public CommandLine, public ::testing::WithParamInterface<Choice> {};

TEST_P(StartLevelChoice, PlaysTheChosenLevelAsTheLevelSelectWould) {
  const nlohmann::json report = Run(GetParam().args);
  ASSERT_FALSE(report.is_discarded());
  EXPECT_EQ(report["game"]["level"], GetParam().played) << GetParam().args;
}

INSTANTIATE_TEST_SUITE_P(Table, StartLevelChoice,
                         ::testing::Values(Choice{"", 0}, Choice{"--level 0", 0},
                                           Choice{"--level 2", 2}, Choice{"--level 4", 1}),
                         ::engine::test::PrintedName());  // played modulo three

TEST_F(CommandLine, AChosenLevelThatWasReachedIsStoredAndPlayedAgainAtTheNextStart) {
  {
    // The inner block ends this store's life before the program opens the same folder.
    engine::SettingsStore stored;
    ASSERT_TRUE(stored.Open(dir + "/data"));
    stored.SetInt("ReachedLevel", 2);
  }
  Run("--level 2");
  // No option is given here, so the 2 can only come from what the run before stored.
  EXPECT_EQ(Run("")["game"]["level"], 2);
}

// Giving a level unlocks nothing: it is played, and the next start plays the stored one.
TEST_F(CommandLine, ALevelBeyondTheReachedOneIsPlayedAndUnlocksNothing) {
  EXPECT_EQ(Run("--level 999999")["game"]["level"], 0);  // 999999 modulo three
  EXPECT_EQ(Run("")["game"]["level"], 0);
  engine::SettingsStore stored;
  ASSERT_TRUE(stored.Open(dir + "/data"));
  // Level 0 is also what a start with nothing stored plays, so the keys themselves are checked.
  EXPECT_FALSE(stored.HasKey("ReachedLevel"));
  EXPECT_FALSE(stored.HasKey("Level"));
  // Unlike 999999, which comes out as level 0, this choice differs from the default: a stored 2
  // would show in the next run.
  Run("--level 2");
  EXPECT_EQ(Run("")["game"]["level"], 0);
}

TEST_F(CommandLine, TheLevelCheckOfASceneWithoutACannonFails) {
  // Calls the program directly because Run expects exit status 0, while a failed check must end
  // with 1.
  const engine::test::ProgramRun run =
      RunOverheat("--headless --quiet --assets " + SourcePath("assets") + " --scene " + scene +
                  " --validate-levels");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("no cannon, aim arrow or final set-ups"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("did not reach the finish line"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace game::test
