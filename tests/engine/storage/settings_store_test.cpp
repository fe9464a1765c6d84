#include "engine/storage/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

TEST(SettingsStore, ValuesOfEachKindSurviveARestart) {
  const std::string dir = MakeTempDir("settings");
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Money", -42);
    store.SetFloat("Volume", 0.25f);
    store.SetString("LastLogIn", "12/22/2026 3:04:05 PM");
    store.SetInt("Money", 17);  // the last write wins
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

TEST(SettingsStore, AWriteThatReturnedSurvivesSigkill) {
  const std::string dir = MakeTempDir("settings-kill");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    SettingsStore store;
    if (!store.Open(dir)) _exit(3);
    for (int i = 1;; ++i) {
      store.SetInt("Money", i);
      store.SetString("Count", std::to_string(i));
      // Tell the parent this write has returned, then go on writing until killed.
      if (write(ready[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(ready[1]);
  int written = 0;
  for (int n = 0; n < 25; ++n) ASSERT_EQ(read(ready[0], &written, sizeof written), (ssize_t)sizeof written);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  SettingsStore store;
  ASSERT_TRUE(store.Open(dir));
  EXPECT_GE(store.GetInt("Money", 0), written) << "every write that returned is on disk";
  EXPECT_GE(std::stoi(store.GetString("Count", "0")), written);
  fs::remove_all(dir);
}

struct Damage {
  const char* what;
  void (*spoil)(const std::string& file);
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideReportedInOneLineAndTheStoreStartsFromDefaults) {
  const std::string dir = MakeTempDir("settings-corrupt");
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir));
    for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
  }
  GetParam().spoil(dir + "/settings.db");
  Debug::ClearCaptured();
  SettingsStore store;
  EXPECT_TRUE(store.Open(dir)) << GetParam().what;
  int lines = 0;
  for (const std::string& l : Debug::Captured())
    if (l.find("damaged") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1) << GetParam().what;
  EXPECT_EQ(store.GetInt("Money", 5), 5);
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
    ::testing::Values(
        Damage{"garbage", [](const std::string& f) {
                 std::ofstream(f, std::ios::trunc) << "this is not a database at all, just text";
               }},
        Damage{"truncated", [](const std::string& f) { fs::resize_file(f, 5000); }},
        Damage{"overwritten pages", [](const std::string& f) {
                 std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                 io.seekp(4096);
                 const std::string junk(8192, '\x5a');
                 io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
               }}));

TEST(SettingsStore, AFolderThatCannotBeWrittenKeepsValuesForTheSession) {
  if (geteuid() == 0) GTEST_SKIP() << "root can write anywhere; this case needs an ordinary user";
  const std::string dir = MakeTempDir("settings-ro");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  SettingsStore store;
  EXPECT_FALSE(store.Open(dir + "/inner"));
  store.SetInt("Money", 3);
  EXPECT_EQ(store.GetInt("Money", 5), 3);
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(SettingsStore, SavesLiveInTheXdgDataFolderElseUnderHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string keepXdg = savedXdg ? savedXdg : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(SettingsStore::DefaultFolder(), "/somewhere/data/overheat");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(SettingsStore::DefaultFolder(), std::string(home) + "/.local/share/overheat");
  }
  if (savedXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
}

}  // namespace
}  // namespace engine::test
