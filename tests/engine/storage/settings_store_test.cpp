/*
 * Puts a settings store through real SQLite files in temporary folders: damage, locks, missing
 * permissions, deletion, a killed process and a second copy of the game. The usual path is to open
 * a store, set values, let its block end so that it closes, change the file behind its back, then
 * open a fresh store and see what it reads. Log checks count captured lines, so
 * Debug::ClearCaptured has to come right before the step under test. Open returning false means
 * the session cannot save, not that nothing was read. The raw SQL in these tests relies on the
 * stored kinds: 0 for an int, 1 for a float and 2 for a text.
 */
#include "engine/storage/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/debug.h"
#include "tests/engine/storage/storage_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

// The first store ends with its block, so the second one has nothing but the folder to take its
// values from.
TEST(SettingsStore, ValuesOfEachKindSurviveARestart) {
  const std::string dir = MakeTempDir("settings");
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Money", -42);
    store.SetFloat("Volume", 0.25f);
    store.SetString("LastLogIn", "12/22/2026 3:04:05 PM");
    store.SetInt("Money", 17);  // the last write wins
    // Stored as 1 and later read with a default of 9, so a key that outlived its deletion would
    // show up as 1.
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  EXPECT_EQ(store.GetInt("Money", 5), 17);
  EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 0.25f);
  EXPECT_EQ(store.GetString("LastLogIn", ""), "12/22/2026 3:04:05 PM");
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetInt("Gone", 9), 9);
  fs::remove_all(dir);
}

// Values are not converted between kinds, not even from int to float: "Name" holds the int 3, yet
// GetFloat gives its default 2.5 and not 3.0.
TEST(SettingsStore, AKeyReadAsAnotherKindGivesTheDefault) {
  SettingsStore store;
  const std::string dir = MakeTempDir("settings-kind");
  ASSERT_TRUE(store.Open(dir));
  store.SetString("Level", "three");
  store.SetInt("Name", 3);
  EXPECT_EQ(store.GetInt("Level", 0), 0);
  EXPECT_EQ(store.GetString("Name", "default"), "default");
  EXPECT_FLOAT_EQ(store.GetFloat("Name", 2.5f), 2.5f);
  fs::remove_all(dir);
}

// A child process writes without end and reports each finished round through a pipe; the parent
// kills it in the middle and checks that the file holds at least the last round it heard of.
TEST(SettingsStore, AWriteThatReturnedSurvivesSigkill) {
  const std::string dir = MakeTempDir("settings-kill");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    SettingsStore store;
    // _exit leaves at once, without running the exit handlers and static destructors that the
    // child copied from the test program. The codes 3 and 4 tell a failed Open from a failed
    // report.
    if (!store.Open(dir)) _exit(3);
    for (int i = 1;; ++i) {
      store.SetInt("Money", i);
      store.SetString("Count", std::to_string(i));
      // Tell the parent this write has returned, then go on writing until killed.
      if (write(ready[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  // With the parent's own write end closed, a child that dies early makes read return 0 and the
  // assertion below fail. Left open, it would keep read waiting forever.
  close(ready[1]);
  int written = 0;
  // The child sends 1, 2, 3 and so on in order, so after 25 reads written is 25.
  for (int n = 0; n < 25; ++n)
    ASSERT_EQ(read(ready[0], &written, sizeof written), (ssize_t)sizeof written);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  // Death by signal shows that the child was still writing when it was killed, and had not left
  // through one of its own _exit calls.
  ASSERT_TRUE(WIFSIGNALED(status));

  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  // At least, not equal: the child runs on between the 25th report and the kill, so the file may
  // hold 26 or more. Money may also be one ahead of Count, as it is written first.
  EXPECT_GE(store.GetInt("Money", 0), written) << "every write that returned is on disk";
  EXPECT_GE(std::stoi(store.GetString("Count", "0")), written);
  fs::remove_all(dir);
}

// One way to ruin a settings file. The spoil function gets the path of a file whose store is
// already closed; the text names the case in messages.
struct Damage {
  const char* what;
  void (*spoil)(const std::string& file);
};
// GoogleTest finds this by argument-dependent lookup and prints the case as its text instead of
// the raw bytes of the struct.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.what; }

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideReportedInOneLineAndTheStoreStartsFromDefaults) {
  const std::string dir = MakeTempDir("settings-corrupt");
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir));
    // 200 values of 100 characters make at least 20,000 bytes, so the cut at byte 5000 and the
    // junk over bytes 4096 to 12287 both land inside the file and not past its end.
    for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
  }
  GetParam().spoil(dir + "/settings.db");
  Debug::ClearCaptured();
  SettingsStore store;
  EXPECT_TRUE(store.Open(dir)) << GetParam().what;
  // Counted over all captured lines, so a second report of the same damage fails the test just as
  // a missing one does.
  int lines = 0;
  for (const std::string& l : Debug::Captured())
    if (l.find("damaged") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1) << GetParam().what;
  EXPECT_EQ(store.GetInt("Money", 5), 5);
  // The store has to be fully usable after the damage: this value must reach the new file, which
  // the store opened further down checks.
  store.SetInt("Money", 8);
  EXPECT_EQ(store.GetInt("Money", 5), 8);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find("settings.db.corrupt-") == 0) ++aside;
  EXPECT_EQ(aside, 1) << "the damaged file is kept for inspection";
  SettingsStore again;
  ASSERT_TRUE(again.Open(dir));
  EXPECT_EQ(again.GetInt("Money", 5), 8);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(Damage{"garbage",
                             [](const std::string& f) {
                               // Truncating leaves only this text, so the file no longer starts
                               // with SQLite's header.
                               std::ofstream(f, std::ios::trunc)
                                   << "this is not a database at all, just text";
                             }},
                      Damage{"truncated", [](const std::string& f) { fs::resize_file(f, 5000); }},
                      // A header naming a schema format that no SQLite reads.
                      Damage{"unsupported format",
                             [](const std::string& f) {
                               // Opened for reading and writing without truncation, so that one
                               // byte changes and the rest of the database stays as it was.
                               std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                               // SQLite keeps the schema format in header bytes 44 to 47, highest
                               // byte first. Changing the last of them turns the number into 9,
                               // while the formats in use are 1 to 4.
                               io.seekp(47);
                               io.put('\x09');
                             }},
                      Damage{"overwritten pages",
                             [](const std::string& f) {
                               std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                               // The first 4096 bytes stay intact, header included, so the file
                               // still looks like a database at its start and the damage shows
                               // only further in.
                               io.seekp(4096);
                               const std::string junk(8192, '\x5a');
                               io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                             }}),
    ::engine::test::PrintedName());

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Checks both sources of the save folder: XDG_DATA_HOME wins when it is set, and HOME with
// .local/share is used when it is not. DefaultFolder has to read the environment at each call for
// the second answer to differ from the first.
TEST(SettingsStore, SavesLiveInTheXdgDataFolderElseUnderHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the setenv below may invalidate the pointer that getenv returned.
  const std::string keepXdg = savedXdg ? savedXdg : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(SettingsStore::DefaultFolder(), "/somewhere/data/overheat");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(SettingsStore::DefaultFolder(), std::string(home) + "/.local/share/overheat");
  }
  // Put back only if it was set before; otherwise the unsetenv above has already left the
  // environment as the test found it. Later tests in the same process see the same variables.
  if (savedXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {
namespace fs = std::filesystem;

// A data folder whose settings hold a little progress, written and closed.
std::string FolderWithProgress(const std::string& hint) {
  const std::string dir = MakeTempDir(hint);
  SettingsStore store;
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns a string.
  EXPECT_TRUE(store.Open(dir));
  store.SetInt("Money", 17);
  store.SetInt("Upgrade1", 4);
  store.SetString("LastLogIn", "12/22/2026 3:04:05 PM");
  return dir;
}

TEST(SettingsStoreLock, ALockReleasedWithinTheWaitIsWaitedFor) {
  const std::string dir = FolderWithProgress("settings-brief-lock");
  LockHolder holder(dir + "/settings.db", 300);
  // The lock must be in place before Open starts. Only then does a successful Open that reads 17
  // show that the store waited, and neither gave up nor took the locked file for a damaged one.
  ASSERT_TRUE(holder.locked());
  Debug::ClearCaptured();
  SettingsStore store;
  EXPECT_TRUE(store.Open(dir));
  EXPECT_EQ(store.GetInt("Money", 5), 17);
  EXPECT_EQ(LinesWith("damaged"), 0);
  fs::remove_all(dir);
}

TEST(SettingsStoreLock, AFileThatStaysLockedIsLeftAsItIsAndReadAgainNextStart) {
  const std::string dir = FolderWithProgress("settings-lock");
  const std::string file = dir + "/settings.db";
  // Taken before the lock, to be compared byte for byte once the locked session is over.
  const std::string before = FileBytes(file);
  {
    LockHolder holder(file, -1);
    ASSERT_TRUE(holder.locked());
    Debug::ClearCaptured();
    // Declared after the holder and therefore destroyed before it, so the store also closes under
    // the lock and the byte comparison below covers whatever closing does.
    SettingsStore store;
    EXPECT_FALSE(store.Open(dir));
    EXPECT_EQ(LinesWith("storage: the settings file " + file + " is locked by another program"), 1);
    EXPECT_EQ(LinesWith("damaged"), 0);
    EXPECT_EQ(store.GetInt("Money", 5), 5) << "nothing could be read: the defaults";
    store.SetInt("Money", 6);  // the session goes on, in memory
    // Acts on the values in memory only. Money falls back from 6 to its default 5, while the file
    // keeps its 17 for the next start.
    store.DeleteAll();
    EXPECT_EQ(store.GetInt("Money", 5), 5);
  }
  EXPECT_EQ(CountNamed(dir, "settings.db.corrupt-"), 0) << "a locked file is not damaged";
  EXPECT_EQ(FileBytes(file), before) << "nothing written over the locked file";
  SettingsStore next;
  ASSERT_TRUE(next.Open(dir));
  EXPECT_EQ(next.GetInt("Money", 5), 17);
  EXPECT_EQ(next.GetInt("Upgrade1", 1), 4);
  EXPECT_EQ(next.GetString("LastLogIn"), "12/22/2026 3:04:05 PM");
  fs::remove_all(dir);
}

TEST(SettingsStoreLock, AWritersLockStillLetsTheValuesBeRead) {
  // A file from before the write-ahead journal, while another program writes to it.
  const std::string dir = MakeTempDir("settings-writer-lock");
  const std::string file = dir + "/settings.db";
  // Made by hand so that Open meets a file in rollback-journal mode holding a table it did not
  // create. Kind 0 marks Money as an int.
  RawSql(file,
         "PRAGMA journal_mode=DELETE; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind "
         "INTEGER NOT NULL, value); INSERT INTO settings VALUES('Money', 0, 17)");
  {
    LockHolder holder(file, -1, kWriterLock);
    ASSERT_TRUE(holder.locked());
    Debug::ClearCaptured();
    SettingsStore store;
    // False although the value is read on the next line: the result tells whether this session can
    // save, and the writer's lock prevents that.
    EXPECT_FALSE(store.Open(dir));
    EXPECT_EQ(store.GetInt("Money", 5), 17);
    EXPECT_EQ(LinesWith("is locked by another program"), 1);
    EXPECT_EQ(LinesWith("playing with the values it holds and saving nothing over it"), 1);
  }
  SettingsStore next;
  ASSERT_TRUE(next.Open(dir));
  EXPECT_EQ(next.GetInt("Money", 5), 17);
  fs::remove_all(dir);
}

// Permissions for the file and for its folder. They are separate because SQLite also creates
// journal files beside the database, so a writable file in a closed folder is a case of its own.
struct ReadOnlyCase {
  const char* name;
  fs::perms file;
  fs::perms folder;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

// The file or its folder cannot be written by the player: the stored values are used, the
// session's changes stay in memory, and the file is left as it was.
TEST_P(SettingsStoreReadOnly, GivesTheStoredValuesAndSaysProgressCannotBeSaved) {
  const ReadOnlyCase& c = GetParam();
  const std::string dir = FolderWithProgress("settings-ro");
  const std::string file = dir + "/settings.db";
  const std::string before = FileBytes(file);
  fs::permissions(file, c.file);
  fs::permissions(dir, c.folder);
  // Root is not held back by permission bits, so the store has to run as an ordinary user.
  // Everything it observes comes back packed into one text; an empty text means that there was no
  // such user to run as.
  const std::string seen = AsOrdinaryUser(dir, [&] {
    Debug::ClearCaptured();
    SettingsStore store;
    const bool saving = store.Open(dir);
    const int money = store.GetInt("Money", 5), level = store.GetInt("Upgrade1", 1);
    store.SetInt("Money", 99);
    const int after = store.GetInt("Money", 5);
    return "saving " + std::to_string(saving) + ", money " + std::to_string(money) + ", level " +
           std::to_string(level) + ", then " + std::to_string(after) + ", lines " +
           std::to_string(LinesWith("progress cannot be saved")) + "/" +
           std::to_string(static_cast<int>(Debug::Captured().size()));
  });
  // The folder gets its write permission back first, since remove_all cannot delete entries from a
  // folder it may not write to.
  fs::permissions(dir, fs::perms::owner_all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  if (seen.empty()) GTEST_SKIP() << "no ordinary user to run as";
  // The last pair counts the lines with the message and then all captured lines, so 1/1 means that
  // the warning came once and nothing else was logged.
  EXPECT_EQ(seen, "saving 0, money 17, level 4, then 99, lines 1/1") << c.name;
  EXPECT_EQ(FileBytes(file), before) << c.name;
  EXPECT_EQ(CountNamed(dir, "settings.db.corrupt-"), 0) << c.name;
  fs::remove_all(dir);
}

constexpr fs::perms kReadable =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Write access goes to everyone, so the ordinary user can write the file whoever owns it. That
// leaves the closed folder as the only obstacle in the ReadOnlyFolder case.
constexpr fs::perms kWritable =
    kReadable | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
constexpr fs::perms kOpenFolder = fs::perms::all;
// The execute bits stay on because reaching a file inside a folder needs them. Without them the
// stored values could not be read at all, which would be a different case.
constexpr fs::perms kClosedFolder =
    kReadable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreReadOnly,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", kReadable, kOpenFolder},
                                           ReadOnlyCase{"ReadOnlyFolder", kWritable, kClosedFolder},
                                           ReadOnlyCase{"Both", kReadable, kClosedFolder}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a new case must not have spaces in its name.
                           return std::string(info.param.name);
                         });

// The default 7 tells a refused value from a bent one: cut to 32 bits, 4294967295 would read as -1
// and -2147483649 as 2147483647. The two ends of the range, 2147483647 and -2147483648, are still
// valid and log nothing.
TEST(SettingsStoreValues, AStoredIntOutsideThe32BitRangeReadsAsTheDefault) {
  const struct {
    const char* stored;  // SQL: kind, value
    int expected;        // with a default of 7
    bool logged;
  } cases[] = {{"0, 4294967295", 7, true},           {"0, 9223372036854775807", 7, true},
               {"0, -2147483649", 7, true},          {"0, 'twelve'", 7, true},
               {"0, 2147483647", 2147483647, false}, {"0, -2147483648", -2147483648, false}};
  for (const auto& c : cases) {
    const std::string dir = MakeTempDir("settings-range");
    {
      // Opened and closed once just to have the store make the settings table that the raw INSERT
      // below needs.
      SettingsStore create;
      ASSERT_TRUE(create.Open(dir));
    }
    // For the first case this gives VALUES('Upgrade1', 0, 4294967295), ('Money', 0, 3). The second
    // row shows that one bad value does not cost the others.
    RawSql(dir + "/settings.db",
           std::string("INSERT INTO settings(key, kind, value) VALUES('Upgrade1', ") + c.stored +
               "), ('Money', 0, 3)");
    Debug::ClearCaptured();
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir)) << c.stored;
    EXPECT_EQ(store.GetInt("Upgrade1", 7), c.expected) << c.stored;
    EXPECT_EQ(LinesWith("storage: the stored \"Upgrade1\""), c.logged ? 1 : 0) << c.stored;
    EXPECT_EQ(store.GetInt("Money", 5), 3) << c.stored << ": the other keys are read";
    fs::remove_all(dir);
  }
}

// 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it would turn infinite
// on conversion; 9e999 is too large even for a double. Speed shows that an ordinary float beside
// them is still read.
TEST(SettingsStoreValues, AStoredFloatThatIsNotFiniteReadsAsTheDefault) {
  const std::string dir = MakeTempDir("settings-float");
  {
    SettingsStore create;
    ASSERT_TRUE(create.Open(dir));
  }
  RawSql(dir + "/settings.db",
         "INSERT INTO settings(key, kind, value) VALUES('Volume', 1, 1e39), ('Pitch', 1, 9e999), "
         "('Speed', 1, 0.5)");
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(store.GetFloat("Pitch", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(store.GetFloat("Speed", 1.0f), 0.5f);
  fs::remove_all(dir);
}

TEST(SettingsStoreDamage, FilesMovedAsideInTheSameSecondKeepTheirOwnNames) {
  const std::string dir = MakeTempDir("settings-aside");
  // Earlier damaged files, under the names of this second and the next two.
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> earlier;
  // Open runs a little after the time was taken, and the clock may have moved on to the next
  // second by then. Three names in a row keep the clash in place even so.
  for (int s = 0; s < 3; ++s) {
    const std::time_t at = now + s;
    struct tm local {};
    localtime_r(&at, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(dir + "/settings.db.corrupt-" + stamp);
    std::ofstream(earlier.back()) << "earlier damage " << s;
  }
  std::ofstream(dir + "/settings.db") << "this damage too must be kept";
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  for (size_t s = 0; s < earlier.size(); ++s)
    EXPECT_EQ(FileBytes(earlier[s]), "earlier damage " + std::to_string(s));
  int kept = 0;
  // Searched by content, since the name the store picks to avoid the clash is not fixed here.
  for (const auto& e : fs::directory_iterator(dir))
    if (FileBytes(e.path().string()) == "this damage too must be kept") ++kept;
  EXPECT_EQ(kept, 1);
  fs::remove_all(dir);
}

// The file is a sound SQLite database with a table of the right name but other columns. The store
// treats it like damage: it moves the file aside and starts a new one.
TEST(SettingsStoreDamage, ATableOfAnotherKindIsNotReadAsSettings) {
  const std::string dir = MakeTempDir("settings-kind-table");
  RawSql(dir + "/settings.db", "CREATE TABLE settings(name TEXT, score INTEGER)");
  Debug::ClearCaptured();
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  EXPECT_EQ(LinesWith("was damaged"), 1);
  EXPECT_EQ(CountNamed(dir, "settings.db.corrupt-"), 1);
  store.SetInt("Money", 4);
  SettingsStore again;
  ASSERT_TRUE(again.Open(dir));
  EXPECT_EQ(again.GetInt("Money", 5), 4);
  fs::remove_all(dir);
}

TEST(SettingsStoreDeleted, AFileDeletedWhileRunningIsMadeAgainWithEveryValue) {
  const struct {
    const char* what;
    void (*remove)(const std::string& dir);
  } cases[] = {{"the file", [](const std::string& dir) { fs::remove(dir + "/settings.db"); }},
               {"the folder", [](const std::string& dir) { fs::remove_all(dir); }}};
  for (const auto& c : cases) {
    const std::string dir = MakeTempDir("settings-deleted");
    {
      SettingsStore store;
      ASSERT_TRUE(store.Open(dir));
      store.SetInt("Money", 17);
      store.SetInt("Level", 3);
      // On Linux a deleted file that is still open goes on taking writes, which vanish once it is
      // closed. The store has to notice that the path is gone, as the writes themselves need not
      // fail.
      c.remove(dir);
      Debug::ClearCaptured();
      // Only Money is written after the removal, so the Level of 3 found later must have come from
      // the store's memory. Coins then shows that the file made again takes further writes.
      store.SetInt("Money", 18);
      EXPECT_EQ(LinesWith("was removed while the game ran; made it again with every value"), 1)
          << c.what;
      store.SetInt("Coins", 2);
    }
    SettingsStore next;
    ASSERT_TRUE(next.Open(dir)) << c.what;
    EXPECT_EQ(next.GetInt("Money", 5), 18) << c.what;
    EXPECT_EQ(next.GetInt("Level", 0), 3) << c.what;
    EXPECT_EQ(next.GetInt("Coins", 0), 2) << c.what;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The log a crash test reads: each write is announced before it goes to the file and confirmed
// once it is there; a text's line breaks and backslashes cannot break a line of the log; a store
// that saves nothing logs nothing.
TEST(SettingsStoreWriteLog, SaysEachWriteBeforeAndOnceTheFileHoldsIt) {
  const std::string dir = MakeTempDir("settings-log");
  {
    SettingsStore store;
    // Set before Open, so that the log is in place from the first write on.
    ASSERT_TRUE(store.LogWritesTo(dir + "/writes.log"));
    ASSERT_TRUE(store.Open(dir + "/data"));
    store.SetInt("Money", -7);
    store.SetFloat("Volume", 0.25f);
    store.SetString("Note", "two\nlines \\ one");
  }
  // In the log a line break becomes a backslash and an n, and a backslash becomes two; the C++
  // literal doubles each of them once more. Each begin is directly followed by its done, so a
  // begin alone at the end marks a write that was cut off.
  EXPECT_EQ(ReadTextFile(dir + "/writes.log"),
            "begin int Money -7\ndone\nbegin float Volume 0.25\ndone\n"
            "begin text Note two\\nlines \\\\ one\ndone\n");

  // A plain file where a parent folder should be makes Open fail for every user, root included,
  // which permission bits would not do.
  std::ofstream(dir + "/not-a-folder") << "x";
  {
    SettingsStore store;
    ASSERT_TRUE(store.LogWritesTo(dir + "/unsaved.log"));
    EXPECT_FALSE(store.Open(dir + "/not-a-folder/data"));
    store.SetInt("Money", 1);
  }
  EXPECT_EQ(ReadTextFile(dir + "/unsaved.log"), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {
namespace fs = std::filesystem;

// Another program writes over the file in place while the game runs (a tool, a bad sector):
// the next write, or the quit, finds it, moves it aside and makes it again with every value.
TEST(SettingsStoreDamage, AFileDamagedWhileTheGameRunsIsMadeAgainWithEveryValue) {
  const struct {
    const char* what;
    bool writeAfter;  // a change follows the damage (else the game quits next)
    void (*spoil)(const std::string& file);
  } cases[] = {
      {"overwritten with text, then a change", true,
       [](const std::string& f) {
         // Without truncation only the start of the file is replaced, and the old pages after the
         // text remain.
         std::fstream(f, std::ios::in | std::ios::out | std::ios::binary)
             << "this is not a database any more";
       }},
      {"pages overwritten, then a change", true,
       [](const std::string& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(0);
         const std::string junk(8192, '\x5a');
         io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"overwritten with text, then the quit", false,
       [](const std::string& f) { std::ofstream(f, std::ios::trunc) << "garbage"; }},
  };
  for (const auto& c : cases) {
    // The values of earlier sessions lie in the file itself, not in its journal.
    const std::string dir = FolderWithProgress("settings-damaged-live");
    {
      // A separate session whose end closes the database, so that the later store has read these
      // keys from the file and not set them itself. They must still survive the file being made
      // again.
      SettingsStore earlier;
      ASSERT_TRUE(earlier.Open(dir));
      for (int i = 0; i < 50; ++i) earlier.SetInt("Skin" + std::to_string(i), i);
    }
    {
      SettingsStore store;
      ASSERT_TRUE(store.Open(dir));
      store.SetInt("Money", 17);
      c.spoil(dir + "/settings.db");
      Debug::ClearCaptured();
      if (c.writeAfter) store.SetInt("Coins", 2);
      store.WriteWaiting();  // the frame after
      // Exactly one line, whether the change or the WriteWaiting call after it found the damage:
      // once the file is made again, the next look must not report it a second time.
      EXPECT_EQ(LinesWith("was damaged while the game ran; moved it to"), 1) << c.what;
      EXPECT_TRUE(store.isOpen()) << c.what;
      // Written after the repair and read back by the next store, which shows that saving goes on
      // in the new file.
      store.SetInt("Level", 3);
    }
    EXPECT_EQ(CountNamed(dir, "settings.db.corrupt-"), 1) << c.what << ": kept for inspection";
    // Cleared so that the check for no damage below sees only what opening the new file logs.
    Debug::ClearCaptured();
    SettingsStore next;
    ASSERT_TRUE(next.Open(dir)) << c.what;
    EXPECT_EQ(LinesWith("damaged"), 0) << c.what;
    EXPECT_EQ(next.GetInt("Money", 5), 17) << c.what;
    EXPECT_EQ(next.GetString("LastLogIn"), "12/22/2026 3:04:05 PM") << c.what;
    EXPECT_EQ(next.GetInt("Skin49", 0), 49) << c.what;
    // Coins is set only in the cases with a change after the damage; in the quit case it must
    // still be missing and give the default 0.
    EXPECT_EQ(next.GetInt("Coins", 0), c.writeAfter ? 2 : 0) << c.what;
    EXPECT_EQ(next.GetInt("Level", 0), 3) << c.what;
    fs::remove_all(dir);
  }
}

// Damage written over the file in place within the same tick of the file system's clock as the
// game's own last write leaves the file's size and time as they were; the game still finds it
// as it quits and makes the file again with every value.
TEST(SettingsStoreDamage, DamageThatLeavesTheFilesTimeAsItWasIsFoundAtQuit) {
  const std::string dir = FolderWithProgress("settings-damaged-same-tick");
  const std::string file = dir + "/settings.db";
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Money", 17);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    {
      // The stream has its own block so that it is flushed and closed before the times are set
      // back; a later flush would stamp the file anew. The junk is exactly as long as the file,
      // which keeps the size the same too.
      std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
      const std::string junk(static_cast<size_t>(before.st_size), '\x5a');
      io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    Debug::ClearCaptured();
    store.WriteWaiting();  // the frame after sees the file as it left it
    EXPECT_EQ(LinesWith("damaged"), 0);
  }
  // Nothing was reported up to the end of the block, so this line comes from the closing of the
  // store, which therefore must look at the content and not only at size and time.
  EXPECT_EQ(LinesWith("was damaged while the game ran; moved it to"), 1);
  SettingsStore next;
  ASSERT_TRUE(next.Open(dir));
  EXPECT_EQ(next.GetInt("Money", 5), 17);
  EXPECT_EQ(next.GetString("LastLogIn"), "12/22/2026 3:04:05 PM");
  fs::remove_all(dir);
}

// A second copy of the game on the same data folder (two windows): it reads the first copy's
// values, says so in one line, and never writes over them.
TEST(SettingsStoreFolder, ASecondCopyOnOneFolderReadsAndSavesNothing) {
  const std::string dir = MakeTempDir("settings-second-copy");
  std::unique_ptr<SettingsStore> store;  // the first copy's, in its own process
  // The first function runs in the other process before ready, the second one when Release is
  // called. Between the two, that process keeps its store open and so keeps hold of the folder.
  AnotherCopy first(
      [&] {
        store = std::make_unique<SettingsStore>();
        if (!store->Open(dir)) return 3;
        store->SetInt("Money", 17);
        return 0;
      },
      [&] {
        store->SetInt("Coins", 4);  // the first copy saves on after the second one is gone
        return 0;
      });
  ASSERT_TRUE(first.ready());
  {
    Debug::ClearCaptured();
    SettingsStore second;
    EXPECT_FALSE(second.Open(dir));
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(LinesWith("storage: another copy of the game is using the data folder"), 1);
    EXPECT_EQ(static_cast<int>(Debug::Captured().size()), 1) << "one line in all";
    EXPECT_EQ(second.GetInt("Money", 5), 17);
    second.SetInt("Money", 99);
    second.SetInt("Coins", 99);
    EXPECT_EQ(second.GetInt("Money", 5), 99) << "the session goes on in memory";
  }
  // Called after the second store is gone, so the first copy's write of Coins is the last one to
  // the folder.
  ASSERT_TRUE(first.Release());
  SettingsStore next;
  ASSERT_TRUE(next.Open(dir)) << "the folder is free once the first copy ends";
  // 17 and 4, not 99: the second copy's changes lived only in its memory and ended with it.
  EXPECT_EQ(next.GetInt("Money", 5), 17);
  EXPECT_EQ(next.GetInt("Coins", 0), 4);
  fs::remove_all(dir);
}

// Two stores of one program on one folder are one writer.
TEST(SettingsStoreFolder, OneProgramMayOpenItsFolderTwice) {
  const std::string dir = MakeTempDir("settings-same-program");
  // Other tests here depend on this too: they open a store named again or next while the first one
  // is still alive.
  SettingsStore a, b;
  EXPECT_TRUE(a.Open(dir));
  EXPECT_TRUE(b.Open(dir));
  EXPECT_FALSE(b.heldElsewhere());
  fs::remove_all(dir);
}

// A store that lives until the program ends (the game's own does) lets go of its folder after
// every other object of the program is gone, the table of held folders among them.
TEST(SettingsStoreFolder, AStoreOpenUntilTheProgramEndsLetsGoOfItsFolderCleanly) {
  const std::string dir = MakeTempDir("settings-open-at-exit");
  // The statement runs in a child process. Inside std::exit statics are destroyed in reverse order
  // of construction, so those first made during Open go before the store does. A crash at that
  // point ends the child by a signal instead of code 0, and a failed Open gives code 2.
  EXPECT_EXIT(
      {
        static SettingsStore store;
        if (!store.Open(dir)) std::_Exit(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  fs::remove_all(dir);
}

// A lock taken by another program while the game runs: no write waits for it, the changes are
// kept, and they reach the file once the lock goes.
TEST(SettingsStoreLock, ALockTakenWhileTheGameRunsStallsNoWriteAndTheChangesWait) {
  const std::string dir = MakeTempDir("settings-live-lock");
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  store.SetInt("Money", 17);
  {
    // Another program writing to the file, as a second window or a backup tool would.
    LockHolder holder(dir + "/settings.db", -1, kWriterLock);
    ASSERT_TRUE(holder.locked());
    Debug::ClearCaptured();
    const auto before = std::chrono::steady_clock::now();
    // Ten writes and ten tries, with the write of Upgrade1 below as the 21st. Money ends at 18 + 9
    // = 27.
    for (int i = 0; i < 10; ++i) {
      store.SetInt("Money", 18 + i);
      store.WriteWaiting();
    }
    store.SetInt("Upgrade1", 3);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    // A wait of its own for each write (the old second) would take ten seconds and more.
    EXPECT_LT(ms, 900.0) << "21 writes and tries under the lock";
    // Waiting changes are counted by key: the ten values of Money count once, with only the last
    // one kept, and Upgrade1 makes two.
    EXPECT_EQ(store.waitingChanges(), 2);
    EXPECT_EQ(LinesWith("is locked by another program; the game plays on"), 1);
    EXPECT_EQ(store.GetInt("Money", 5), 27);
  }
  store.WriteWaiting();
  EXPECT_EQ(store.waitingChanges(), 0);
  EXPECT_EQ(LinesWith("is free again; wrote the changes that waited"), 1);
  SettingsStore next;
  ASSERT_TRUE(next.Open(dir));
  EXPECT_EQ(next.GetInt("Money", 5), 27);
  EXPECT_EQ(next.GetInt("Upgrade1", 1), 3);
  fs::remove_all(dir);
}

// A lock that outlasts the session: the quit waits a little for it, then says what is lost.
TEST(SettingsStoreLock, ChangesStillWaitingAtQuitAreSaidInALine) {
  const std::string dir = FolderWithProgress("settings-quit-lock");
  LockHolder holder(dir + "/settings.db", -1, kWriterLock);
  ASSERT_TRUE(holder.locked());
  {
    SettingsStore store;
    // Open succeeds under the writer's lock here, unlike with the hand-made rollback-journal file
    // further up, because the store made this file itself. The lock then holds back only the write
    // below.
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Money", 18);
    Debug::ClearCaptured();
  }
  EXPECT_EQ(LinesWith("stayed locked by another program; 1 changes of this session were not "
                      "saved"),
            1);
  // Let go by hand, since the holder lives to the end of the test and the next store should find
  // the file free.
  holder.Release();
  SettingsStore next;
  ASSERT_TRUE(next.Open(dir));
  EXPECT_EQ(next.GetInt("Money", 5), 17) << "the file was left as it was";
  fs::remove_all(dir);
}

// Other tables beside the settings are another program's business: the settings are read and
// written, the other tables are left as they are.
TEST(SettingsStoreDamage, OtherTablesBesideTheSettingsAreLeftAlone) {
  const std::string dir = FolderWithProgress("settings-other-tables");
  RawSql(dir + "/settings.db", "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')");
  Debug::ClearCaptured();
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir));
    EXPECT_EQ(LinesWith("damaged"), 0);
    EXPECT_EQ(store.GetInt("Money", 5), 17);
    store.SetInt("Money", 18);
  }
  EXPECT_EQ(CountNamed(dir, "settings.db.corrupt-"), 0);
  sqlite3* db = nullptr;
  // Read with SQLite directly, as the store has no way to show a table other than its own.
  ASSERT_EQ(sqlite3_open(fs::path(dir + "/settings.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Compared before the statement is finalized, because the text belongs to the statement and is
  // gone afterwards.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "mine");
  // Has to come before the close: sqlite3_close refuses to close a connection that still has open
  // statements.
  sqlite3_finalize(st);
  sqlite3_close(db);
  fs::remove_all(dir);
}

// Here the mismatch comes from the file and is logged once for each key, though Money is asked for
// twice. The float 2.5 is not rounded to 2 for an int; Coins gives its default 0.
TEST(SettingsStoreValues, AValueStoredAsAnotherKindReadsAsTheDefaultAndSaysSoOnce) {
  const std::string dir = MakeTempDir("settings-other-kind");
  {
    SettingsStore create;
    ASSERT_TRUE(create.Open(dir));
  }
  RawSql(dir + "/settings.db",
         "INSERT INTO settings(key, kind, value) VALUES('Money', 2, 'lots'), ('Coins', 1, 2.5)");
  Debug::ClearCaptured();
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  EXPECT_EQ(store.GetInt("Money", 5), 5);
  EXPECT_EQ(store.GetInt("Money", 5), 5);
  EXPECT_EQ(store.GetInt("Coins", 0), 0);
  EXPECT_EQ(LinesWith("storage: the stored \"Money\" is a text, not an int; it reads as its "
                      "default"),
            1);
  EXPECT_EQ(LinesWith("storage: the stored \"Coins\" is a float, not an int"), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
