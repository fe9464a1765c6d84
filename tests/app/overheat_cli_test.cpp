// The overheat program run as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/settings_store.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// One refused command line. The test appends args after "--headless " and looks for says anywhere
// in the output, so says can be just the part of the message that matters. The name becomes part
// of the gtest test name, so it must be unique in the table and made of letters and digits.
struct BadOption {
  const char* name;
  const char* args;
  const char* says;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadOption's namespace.
// Without it a failure would print the struct's raw bytes instead of the row's name.
void PrintTo(const BadOption& c, std::ostream* os) { *os << c.name; }

class BadOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptions, PrintTheUsageAndExitTwo) {
  const ProgramRun run = RunOverheat(std::string("--headless ") + GetParam().args);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("usage: overheat"), std::string::npos) << run.output;
}

// The rows keep two failures apart: an option that ends the line "needs a value", while one whose
// value is unfit says what it "takes". In "--seed -3" the -3 must be read as the seed's value, not
// as another option, or the message would differ.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        BadOption{"UnknownOption", "--fly", "unknown option \"--fly\""},
        BadOption{"MaxFramesWithoutValue", "--max-frames", "--max-frames needs a value"},
        BadOption{"MaxFramesInWords", "--max-frames ten", "non-negative integer"},
        BadOption{"NegativeSeed", "--seed -3", "--seed takes"},
        BadOption{"ZeroFrameTime", "--frame-dt 0", "--frame-dt takes"},
        BadOption{"RecordAndReplay", "--record a --replay b", "cannot be used together"},
        BadOption{"QuietAndVerbose", "--quiet --verbose", "cannot be used together"},
        BadOption{"FpsInWords", "--fps fast", "--fps takes frames per second"},
        BadOption{"NegativeFps", "--fps -1", "--fps takes frames per second"},
        BadOption{"MaxAspectInWords", "--max-aspect wide", "--max-aspect takes"},
        BadOption{"LevelWithoutValue", "--level", "--level needs a value"},
        BadOption{"NegativeLevel", "--level -1", "--level takes a level index"},
        BadOption{"LevelInWords", "--level two", "--level takes a level index"}),
    [](const ::testing::TestParamInfo<BadOption>& info) { return std::string(info.param.name); });

class Program : public ::testing::Test {
 protected:
  // Each test gets a folder of its own, which TearDown removes with all its contents, so scenes,
  // reports and stored data from one test cannot reach the next.
  void SetUp() override { dir = MakeTempDir("cli"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(Program, HeadlessRunWritesTheReport) {
  const std::string report = dir + "/r.json";
  const ProgramRun run =
      RunOverheat("--headless --quiet --scene " + SourcePath("assets/samples/core_moments.json") +
                  " --data-dir " + dir + " --max-frames 120 --report " + report);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadTextFile(report);
  // These are searches in the raw text, so the spacing after the colon counts, and 1.98 also
  // matches a longer number such as 1.983. That is what 119 steps of 1/60 s come to.
  EXPECT_NE(text.find("\"frames\": 120"), std::string::npos) << text;
  EXPECT_NE(text.find("\"game_time\": 1.98"), std::string::npos) << text;
  EXPECT_NE(text.find("\"real_time\": 1.98"), std::string::npos) << text;
}

TEST_F(Program, ASceneWithAMistakeExitsTwoWithOneMessageNamingIt) {
  const std::string scene = dir + "/bad.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the program opens it. The key "postion" is misspelt on purpose; correcting it
  // would leave nothing to refuse.
  std::ofstream(scene)
      << R"({"objects": [{"name": "Root", "children": [{"name": "Crate", "postion": [0, 1, 0]}]}]})";
  // A quiet log still lets the one message that stops the program through.
  for (const char* quiet : {"", " --quiet"}) {
    const ProgramRun run = RunOverheat("--headless --scene " + scene + " --data-dir " + dir +
                                       " --max-frames 5" + quiet);
    EXPECT_EQ(run.status, 2) << quiet;
    // The message must give the file, then the path of names from the root object down to the
    // child, then the key, so a mistake deep in a scene can be found.
    EXPECT_NE(run.output.find(scene + ": Root/Crate: postion: unknown object key"),
              std::string::npos)
        << quiet << ": " << run.output;
  }
}

TEST_F(Program, AMisspeltComponentFieldExitsTwoNamingTheField) {
  const std::string scene = dir + "/misspelt.json";
  std::ofstream(scene)
      << R"({"objects": [{"name": "Crate", "components": [{"type": "Rigidbody", "mas": 2}]}]})";
  const ProgramRun run =
      RunOverheat("--headless --scene " + scene + " --data-dir " + dir + " --max-frames 5");
  EXPECT_EQ(run.status, 2);
  // The expected text stops after "mass" with the bracket still open, so fields listed after it
  // can change freely, but mass has to stay the first one named.
  EXPECT_NE(run.output.find(scene + ": Crate: Rigidbody.mas: unknown field (known: mass"),
            std::string::npos)
      << run.output;
}

TEST_F(Program, AMissingSceneFileExitsTwo) {
  // No frame limit is given, so only the failed load ends this run.
  const ProgramRun run = RunOverheat("--headless --scene " + dir + "/none.json --data-dir " + dir);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("cannot be opened"), std::string::npos) << run.output;
}

// A scene that is not a file is refused before a byte is read (a device never ends, a pipe
// never opens); the one line names it.
TEST_F(Program, ASceneThatIsNotAFileExitsTwoNamingIt) {
  // Mode 0600 lets this user read and write the pipe, so a refusal comes from its kind and not
  // from its permissions.
  ASSERT_EQ(mkfifo((dir + "/pipe.json").c_str(), 0600), 0);
  const struct {
    std::string scene;
    std::string says;
  } cases[] = {{"/dev/zero", "/dev/zero: the scene file is a device, not a file"},
               {dir + "/pipe.json", dir + "/pipe.json: the scene file is a pipe, not a file"},
               {dir, dir + ": the scene file is a folder, not a file"}};
  for (const auto& c : cases) {
    const ProgramRun run =
        RunOverheat("--headless --quiet --scene " + c.scene + " --data-dir " + dir);
    EXPECT_EQ(run.status, 2) << c.scene;
    // The whole output is compared, not searched: even under --quiet the message must appear, and
    // a usage text or a second line would fail the test.
    EXPECT_EQ(run.output, c.says + "\n") << c.scene;
  }
}

// Run from another folder, the game's assets are not where it looks by default.
TEST_F(Program, NoSceneAndNoProjectFileSaysWhereItLooked) {
  // The test's folder is still empty, so it serves as an assets folder that has no project.json.
  const ProgramRun run = RunOverheat("--headless --assets " + dir + " --data-dir " + dir);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("there is no " + dir + "/project.json"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("--assets DIR"), std::string::npos) << run.output;
}

TEST_F(Program, TheProjectsDeveloperSwitchMustBeTrueOrFalse) {
  // "yes" is valid JSON but a string, so this reaches the check of the value's type rather than a
  // parse error. The message has to name the full key and the kind of value found.
  std::ofstream(dir + "/project.json") << R"({"developer": {"shortcuts": "yes"}})";
  const ProgramRun run = RunOverheat("--headless --assets " + dir + " --data-dir " + dir);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("project.json: developer.shortcuts must be true or false, not a text"),
            std::string::npos)
      << run.output;
}

TEST_F(Program, TheLogGoesToTheLogFile) {
  const std::string scene = dir + "/bad.json";
  std::ofstream(scene) << "{";
  const ProgramRun run =
      RunOverheat("--headless --quiet --scene " + scene + " --log " + dir + "/log.txt");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(ReadTextFile(dir + "/log.txt").find("line 1"), std::string::npos);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(ProgramHelp, HelpAndHPrintTheUsageAndExitZero) {
  // The last entry checks that help is still given when another option comes before it.
  for (const char* option : {"--help", "-h", "--headless --help"}) {
    const ProgramRun run = RunOverheat(option);
    EXPECT_EQ(run.status, 0) << option;
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with": no other line may come before the usage.
    EXPECT_EQ(run.output.rfind("usage: overheat", 0), 0u) << option << ": " << run.output;
    EXPECT_NE(run.output.find("-h, --help"), std::string::npos) << option;
  }
}

// What cannot be written is said at start, not found after a long run or never.
TEST_F(Program, AnOutputThatCannotBeWrittenIsAnErrorAtStart) {
  // The missing folders make opening the file fail, whereas /dev/full opens normally and fails on
  // the write, so the recording case needs a real write at start. That case also expects status 1
  // where the other two expect 2.
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--report " + dir + "/no/folder/r.json", 2,
       "overheat: cannot write the report to " + dir + "/no/folder/r.json\n"},
      {"--record /dev/full", 1, "overheat: cannot write the recording /dev/full\n"},
      {"--log " + dir + "/no/folder/log.txt", 2,
       "overheat: cannot write the log to " + dir + "/no/folder/log.txt\n"},
  };
  for (const auto& c : cases) {
    // With a hundred million frames to run, a check made only at the end would show up as a test
    // that does not finish.
    const ProgramRun run =
        RunOverheat("--headless --quiet --scene " + SourcePath("assets/samples/core_moments.json") +
                    " --data-dir " + dir + " --max-frames 100000000 " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.output, c.says) << c.args;
  }
  // A log whose writes fail (a full disk) says so once, on stderr even when quiet.
  const ProgramRun run =
      RunOverheat("--headless --quiet --scene " + SourcePath("assets/samples/core_moments.json") +
                  " --data-dir " + dir + " --max-frames 30 --log /dev/full");
  // Losing the log does not stop the run: the status stays 0, unlike a log that cannot be opened
  // at all.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "overheat: cannot write the log to /dev/full (No space left on device); it goes on "
            "without it\n");
  // A file-size limit fails the writes instead of killing the game.
  const ProgramRun limited = RunOverheat(
      "--headless --quiet --scene " + SourcePath("assets/samples/core_moments.json") +
          " --data-dir " + dir + "/limited --max-frames 30 --log " + dir + "/limited.log",
      "ulimit -f 0;");
  EXPECT_EQ(limited.status, 0) << limited.output;
  EXPECT_EQ(limited.output, "overheat: cannot write the log to " + dir +
                                "/limited.log (File too large); it goes on without it\n");
}

// A stop signal (a phone's system ending the app, a closed terminal) ends the game as a quit
// does: the last log-in is recorded and the report written.
TEST_F(Program, SigtermAndSighupEndTheGameAsAQuitDoes) {
  for (const char* signal : {"TERM", "HUP"}) {
    // Each signal has its own data folder and report, such as TERM and TERM.json, so the second
    // pass cannot succeed on files left by the first.
    const std::string data = dir + "/" + signal;
    const std::string report = data + ".json";
    // The shell starts the program in the background to learn its process id, gives it a second to
    // start, signals it, and ends with wait, whose status becomes the shell's own. A program
    // killed by the signal would give 128 plus its number, 143 for TERM, and not 0. The command
    // sits in single quotes, so none of the paths may contain one.
    const std::string command =
        "sh -c '" + std::string(OVERHEAT_BINARY_DIR) + "/overheat --headless --quiet --assets " +
        SourcePath("assets") + " --data-dir " + data + " --report " + report +
        " --max-frames 100000000 & p=$!; sleep 1; kill -" + signal + " $p; wait $p'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal << ": " << status;
    EXPECT_NE(ReadTextFile(report).find("\"frames\""), std::string::npos) << signal;
    // The store is opened after the process has ended, so it shows what was really saved to the
    // folder.
    SettingsStore stored;
    ASSERT_TRUE(stored.Open(data));
    EXPECT_NE(stored.GetString("LastLogIn"), "") << signal;
  }
}

}  // namespace
}  // namespace engine::test
