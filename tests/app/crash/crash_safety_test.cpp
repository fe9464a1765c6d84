// The game killed at random moments while it plays: after each kill the settings database opens,
// holds only whole values, and keeps every value whose write the game had finished. The game
// plays the main scene from a recording that buys upgrades and a skin, toggles sound and
// haptics, starts the race, wins it and goes on to the next level, over and over; it logs each
// write (--write-log), so the check knows what must be there.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "tests/game/support/game_world.h"
#include "tests/support/program_run.h"

extern char** environ;

namespace game::test {
namespace {
namespace fs = std::filesystem;

constexpr int kKills = 20;
constexpr int kCycleFrames = 120;
constexpr int kCycles = 12;
constexpr long kFrames = kCycleFrames * kCycles + 30;

// Where the buttons of the main scene sit in the program's window, read from the scene itself so
// that the recording follows its layout.
struct Layout {
  engine::Vec2 upgrade1, upgrade2, gear, sound, haptics, shop, buySkin, closeShop, next;
};

engine::Vec2 Where(GameWorld& game, const char* name) {
  auto* rect = game.FindComponent<engine::RectTransform>(name);
  EXPECT_NE(rect, nullptr) << name;
  return rect ? rect->screenPosition() : engine::Vec2(0.0f);
}

Layout ReadLayout() {
  GameWorld game;
  game.LoadBuildList({engine::test::SourcePath("assets/scenes/main.json")});
  game.Frames(2);
  Layout l;
  l.upgrade1 = Where(game, "Revenue Upgrade");
  l.upgrade2 = Where(game, "Second Upgrade");
  l.gear = Where(game, "Gear");
  l.shop = Where(game, "Shop Button");
  game.Tap(l.gear);
  game.Frames(2);
  l.sound = Where(game, "Sound Button");
  l.haptics = Where(game, "Haptics Button");
  game.Tap(l.gear);
  game.Tap(l.shop);
  game.Frames(2);
  l.buySkin = Where(game, "Buy Skin");
  l.closeShop = Where(game, "Close Shop");
  game.Tap(l.closeShop);
  game.Frames(2);
  GameManager::instance->Win();
  game.Frames(2);
  l.next = Where(game, "Next Button");
  return l;
}

void Tap(std::ostream& out, long frame, engine::Vec2 p, int button = 0) {
  out << frame << " pointer-move " << p.x << " " << p.y << "\n"
      << frame << " pointer-down " << button << " " << p.x << " " << p.y << "\n"
      << frame + 1 << " pointer-up " << button << " " << p.x << " " << p.y << "\n";
}

std::string Recording(const Layout& l) {
  std::ostringstream out;
  const engine::Vec2 off = kOffInterface;
  for (int c = 0; c < kCycles; ++c) {
    const long f = 10L + c * kCycleFrames;
    Tap(out, f, l.upgrade1);
    Tap(out, f + 4, l.upgrade2);
    Tap(out, f + 8, l.gear);
    Tap(out, f + 12, l.sound);
    Tap(out, f + 16, l.haptics);
    Tap(out, f + 20, l.gear);
    Tap(out, f + 24, l.shop);
    Tap(out, f + 28, l.buySkin);
    Tap(out, f + 32, l.closeShop);
    Tap(out, f + 40, off);      // starts the race
    Tap(out, f + 60, off, 1);   // the developer's instant win
    Tap(out, f + 100, l.next);  // the next level, a reload
  }
  return out.str();
}

// A stored value as the log and the check both write it.
using Stored = std::string;

// What the write log says the file may hold for each key: the last value whose write finished,
// and also the value of a write that was under way when the game died (its commit may or may
// not have reached the file). kAbsent stands for no row at all.
const Stored kAbsent = "(no row)";
using Expected = std::map<std::string, std::set<Stored>>;

Expected ReadWriteLog(const std::string& path) {
  Expected e;
  std::optional<std::pair<std::string, Stored>> underWay;
  const auto leaveUndecided = [&] {
    if (!underWay) return;
    std::set<Stored>& may = e[underWay->first];
    if (may.empty()) may.insert(kAbsent);
    may.insert(underWay->second);
    underWay.reset();
  };
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("begin ", 0) == 0) {
      leaveUndecided();  // the run that began it was killed before it said "done"
      std::istringstream ls(line.substr(6));
      std::string kind, key, value;
      ls >> kind >> key;
      std::getline(ls, value);
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      underWay = std::make_pair(key, kind + " " + value);
    } else if (line == "done" && underWay) {
      e[underWay->first] = {underWay->second};
      underWay.reset();
    } else if (line == "failed") {
      underWay.reset();
    }
  }
  leaveUndecided();
  return e;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

// Every row of the settings file, checked whole; the failure says what is wrong.
::testing::AssertionResult ReadDatabase(const std::string& file,
                                        std::map<std::string, Stored>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : "no memory";
    sqlite3_close(db);
    return ::testing::AssertionFailure() << file << " does not open: " << why;
  }
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  sqlite3_stmt* st = nullptr;
  std::string integrity;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  if (integrity != "ok") result = ::testing::AssertionFailure() << "integrity: " << integrity;
  if (result && sqlite3_prepare_v2(db, "SELECT key, kind, value, typeof(value) FROM settings", -1,
                                   &st, nullptr) == SQLITE_OK) {
    while (result && sqlite3_step(st) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const int kind = sqlite3_column_int(st, 1);
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
      char number[32];
      if (kind == 0 && type == "integer" && sqlite3_column_int64(st, 2) >= INT32_MIN &&
          sqlite3_column_int64(st, 2) <= INT32_MAX) {
        rows[key] = "int " + std::to_string(sqlite3_column_int64(st, 2));
      } else if (kind == 1 && (type == "real" || type == "integer") &&
                 std::isfinite(sqlite3_column_double(st, 2))) {
        std::snprintf(number, sizeof number, "%.9g",
                      static_cast<double>(static_cast<float>(sqlite3_column_double(st, 2))));
        rows[key] = std::string("float ") + number;
      } else if (kind == 2 && type == "text") {
        rows[key] = "text " + Escaped(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
      } else {
        result = ::testing::AssertionFailure()
                 << "\"" << key << "\" holds a half-made value: kind " << kind << ", " << type;
      }
    }
    sqlite3_finalize(st);
  } else if (result) {
    result = ::testing::AssertionFailure() << "no settings table: " << sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return result;
}

std::string Listed(const std::set<Stored>& values) {
  std::string out;
  for (const Stored& v : values) out += (out.empty() ? "" : " or ") + v;
  return out;
}

::testing::AssertionResult HoldsEveryFinishedWrite(const std::map<std::string, Stored>& rows,
                                                   const Expected& e) {
  for (const auto& [key, may] : e) {
    auto it = rows.find(key);
    const Stored held = it == rows.end() ? kAbsent : it->second;
    if (!may.count(held))
      return ::testing::AssertionFailure()
             << "\"" << key << "\" holds " << held << ", not the written " << Listed(may);
  }
  for (const auto& [key, value] : rows)
    if (!e.count(key))
      return ::testing::AssertionFailure()
             << "\"" << key << "\" holds " << value << ", which the game never wrote";
  return ::testing::AssertionSuccess();
}

size_t LinesIn(const std::string& path) {
  std::ifstream in(path);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = engine::test::MakeTempDir("crash");
    std::ofstream(dir + "/input.txt") << Recording(ReadLayout());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Starts the program on the main scene with the recording; its pid, or -1 when it cannot be
  // started (never 0, which kill() would take for the whole process group).
  pid_t Start(const std::string& dataDir, const std::string& writeLog) {
    const std::string program = std::string(OVERHEAT_BINARY_DIR) + "/overheat";
    std::vector<std::string> args = {program,
                                     "--headless",
                                     "--quiet",
                                     "--dev",
                                     "--seed",
                                     "7",
                                     "--assets",
                                     engine::test::SourcePath("assets"),
                                     "--data-dir",
                                     dataDir,
                                     "--replay",
                                     dir + "/input.txt",
                                     "--write-log",
                                     writeLog,
                                     "--max-frames",
                                     std::to_string(kFrames),
                                     "--log",
                                     dir + "/game.log"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0 || pid <= 0)
      return -1;
    return pid;
  }

  // A player with savings, so that every purchase of the recording goes through.
  static void GiveSavings(const std::string& dataDir, const std::string& writeLog) {
    engine::SettingsStore store;
    ASSERT_TRUE(store.LogWritesTo(writeLog));
    ASSERT_TRUE(store.Open(dataDir));
    store.SetInt("Money", 100000);
  }

  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  std::string dir;
};

TEST_F(CrashSafety, EveryKillLeavesWholeValuesAndLosesNoFinishedWrite) {
  // One whole run first: the recording must really buy, win, move on and change settings, and
  // the lines it logs are the span in which the kills fall.
  GiveSavings(dir + "/whole", dir + "/whole.log");
  const size_t linesBefore = LinesIn(dir + "/whole.log");
  const pid_t wholeRun = Start(dir + "/whole", dir + "/whole.log");
  ASSERT_GT(wholeRun, 0) << "cannot start " << OVERHEAT_BINARY_DIR << "/overheat";
  const int status = Wait(wholeRun);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << "\n"
      << engine::test::ReadTextFile(dir + "/game.log");
  const size_t wholeLines = LinesIn(dir + "/whole.log") - linesBefore;
  const Expected whole = ReadWriteLog(dir + "/whole.log");
  for (const char* key : {"Money", "Upgrade1", "Upgrade2", "CurrentSkin", "SFXAllowed",
                          "HapticsAllowed", "Level", "ReachedLevel", "LastLogIn"})
    EXPECT_TRUE(whole.count(key)) << "the run never stored " << key << "\n"
                                  << engine::test::ReadTextFile(dir + "/whole.log");
  std::map<std::string, Stored> rows;
  ASSERT_TRUE(ReadDatabase(dir + "/whole/settings.db", rows));
  ASSERT_TRUE(HoldsEveryFinishedWrite(rows, whole));

  // The kills: each at a random point of the run's writes (once the log has grown by a random
  // number of lines, then a random fraction of a write's time later), whatever the machine's
  // speed. Each run starts on what the last one left, as a player's next start does.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> afterLines(0, wholeLines * 3 / 4);
  std::uniform_int_distribution<int> thenMicroseconds(0, 3000);
  const std::string data = dir + "/killed", log = dir + "/killed.log";
  int killedPlaying = 0;
  // A run that ends before its moment (it found less to buy) is checked too, and another is run.
  for (int k = 0; killedPlaying < kKills && k < 3 * kKills; ++k) {
    GiveSavings(data, log);
    const size_t lines = afterLines(random);
    const int micro = thenMicroseconds(random);
    SCOPED_TRACE("run " + std::to_string(k) + ", killed after " + std::to_string(lines) +
                 " lines and " + std::to_string(micro) + " us (seed " + std::to_string(seed) + ")");
    const size_t target = LinesIn(log) + lines;
    const pid_t pid = Start(data, log);
    ASSERT_GT(pid, 0);
    int ended = 0;
    bool exited = false;
    while (!(exited = waitpid(pid, &ended, WNOHANG) == pid) && LinesIn(log) < target)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (!exited) {
      std::this_thread::sleep_for(std::chrono::microseconds(micro));
      kill(pid, SIGKILL);
      ended = Wait(pid);
    }
    killedPlaying += WIFSIGNALED(ended) && WTERMSIG(ended) == SIGKILL;

    rows.clear();
    ASSERT_TRUE(ReadDatabase(data + "/settings.db", rows));
    ASSERT_TRUE(HoldsEveryFinishedWrite(rows, ReadWriteLog(log)));
    // The game's own store takes the file as it is, without calling it damaged.
    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(data));
    for (const auto& entry : fs::directory_iterator(data))
      ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << entry.path();
  }
  EXPECT_EQ(killedPlaying, kKills) << "the runs ended before their moments";
}

}  // namespace
}  // namespace game::test
