// What the frame loop does with the stored settings' file: changes that wait for another
// program's lock are written in the frame the lock goes, and a file removed while the game runs
// is made again within half a second of frames, though nothing is written meanwhile.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/debug.h"
#include "engine/storage/settings_store.h"
#include "tests/engine/services/services_fixture.h"
#include "tests/engine/storage/storage_fixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class SettingsFileLookTest : public ServicesTest {
 protected:
  SettingsStore& store() { return SettingsStore::Current(); }
};

TEST_F(SettingsFileLookTest, ChangesWaitingForALockAreWrittenTheFrameItGoes) {
  store().SetInt("Money", 4);
  world.Frames(2);
  {
    LockHolder holder(store().path(), -1, kWriterLock);
    ASSERT_TRUE(holder.locked());
    store().SetInt("Money", 9);
    world.Frames(3);
    EXPECT_EQ(store().waitingChanges(), 1);
  }
  world.Frames(1);
  EXPECT_EQ(store().waitingChanges(), 0);
  SettingsStore reader;
  ASSERT_TRUE(reader.Open(fs::path(store().path()).parent_path().string()));
  EXPECT_EQ(reader.GetInt("Money", 0), 9);
}

TEST_F(SettingsFileLookTest, AFileRemovedWhileNothingIsWrittenIsMadeAgainWithinHalfASecond) {
  store().SetInt("Money", 17);
  store().SetInt("Level", 3);
  world.Frames(5);
  fs::remove(store().path());
  Debug::ClearCaptured();
  world.Frames(30);
  EXPECT_EQ(LinesWith("was removed while the game ran; made it again with every value"), 1);
  ASSERT_TRUE(fs::exists(store().path()));
  SettingsStore reader;
  ASSERT_TRUE(reader.Open(fs::path(store().path()).parent_path().string()));
  EXPECT_EQ(reader.GetInt("Money", 0), 17);
  EXPECT_EQ(reader.GetInt("Level", 0), 3);
}

}  // namespace
}  // namespace engine::test
