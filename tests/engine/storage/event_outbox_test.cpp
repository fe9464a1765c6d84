/*
 * Checks that the event outbox keeps its stored events when the file is locked, read-only or
 * deleted under it. The fixture writes events 1 and 2 into a fresh folder and closes the outbox,
 * so each test starts from the same file. A test then puts the file in trouble, tries to open or
 * append, and finally opens a second outbox to see what is on disk. Comparing the file's bytes
 * before and after shows that a refused open wrote nothing.
 */
#include "engine/storage/event_outbox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/debug.h"
#include "tests/engine/storage/storage_fixture.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

class EventOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("outbox");
    file = dir + "/analytics.db";
    EventOutbox outbox;
    ASSERT_TRUE(outbox.Open(file));
    ASSERT_TRUE(outbox.Append({1, "level_start", "{\"level\":1}", "t1"}));
    ASSERT_TRUE(outbox.Append({2, "level_finish", "{\"level\":1}", "t2"}));
  }
  void TearDown() override {
    std::error_code ec;
    // A folder without write permission would keep its files from being removed, so the owner's
    // rights come back first.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  std::string dir, file;
};

TEST_F(EventOutboxTest, ALockedOutboxIsLeftUntouchedAndReadAgainNextStart) {
  const std::string before = FileBytes(file);
  {
    // With -1 the lock is held until the holder goes out of scope, which is why the outbox opened
    // after this block succeeds.
    LockHolder holder(file, -1);
    ASSERT_TRUE(holder.locked());
    Debug::ClearCaptured();
    EventOutbox outbox;
    EXPECT_FALSE(outbox.Open(file));
    EXPECT_FALSE(outbox.Append({3, "level_start", "{}", "t3"}));
    EXPECT_EQ(LinesWith("storage: the event outbox " + file + " is locked by another program"), 1);
    EXPECT_EQ(LinesWith("damaged"), 0);
  }
  EXPECT_EQ(CountNamed(dir, "analytics.db.corrupt-"), 0);
  EXPECT_EQ(FileBytes(file), before);
  EventOutbox next;
  ASSERT_TRUE(next.Open(file));
  EXPECT_EQ(next.Count(), 2);
}

TEST_F(EventOutboxTest, AReadOnlyOutboxKeepsItsEventsAndGivesItsLastId) {
  const std::string before = FileBytes(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root is not held back by permission bits, so the body has to run as another user to meet the
  // read-only file. Its findings come back as one string, and an empty one means that it could not
  // run.
  const std::string seen = AsOrdinaryUser(dir, [&] {
    Debug::ClearCaptured();
    EventOutbox outbox;
    const bool open = outbox.Open(file);
    const bool appended = outbox.Append({3, "level_start", "{}", "t3"});
    return "open " + std::to_string(open) + ", appended " + std::to_string(appended) +
           ", last id " + std::to_string(outbox.LastUsedId()) + ", lines " +
           std::to_string(LinesWith("cannot be written")) + "/" +
           std::to_string(static_cast<int>(Debug::Captured().size()));
  });
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  if (seen.empty()) GTEST_SKIP() << "no ordinary user to run as";
  // Appending is refused, yet the last id is still read as 2, so new ids can go on after it. "1/1"
  // means one line about writing and no other line in the log.
  EXPECT_EQ(seen, "open 0, appended 0, last id 2, lines 1/1");
  EXPECT_EQ(FileBytes(file), before);
  EventOutbox next;
  ASSERT_TRUE(next.Open(file));
  EXPECT_EQ(next.Count(), 2);
}

TEST_F(EventOutboxTest, AnOutboxDeletedWhileRunningIsMadeAgainWithItsEvents) {
  EventOutbox outbox;
  ASSERT_TRUE(outbox.Open(file));
  fs::remove(file);
  Debug::ClearCaptured();
  EXPECT_TRUE(outbox.Append({3, "level_start", "{\"level\":2}", "t3"}));
  // The two events are the ones from SetUp; event 3 is added after they are restored. Removing
  // event 1 then leaves 2 and 3, which the next outbox must find in that order.
  EXPECT_EQ(LinesWith("was removed while the game ran; made it again with its 2 events"), 1);
  EXPECT_TRUE(outbox.Remove({1}));
  outbox.Close();
  EventOutbox next;
  ASSERT_TRUE(next.Open(file));
  const std::vector<EventOutbox::Event> events = next.Oldest(10);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, 2);
  EXPECT_EQ(events[1].id, 3);
  EXPECT_EQ(events[1].params, "{\"level\":2}");
  EXPECT_EQ(next.LastUsedId(), 3);
}

}  // namespace
}  // namespace engine::test
