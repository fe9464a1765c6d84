/*
 * Stores events as rows of an SQLite table, handed back oldest first and deleted by id once the
 * caller is done with them. Open claims the data folder, opens the file and keeps a connection
 * only when it can be written; in every other outcome the outbox stays closed, changes return
 * false and reads come back empty. Append and Remove first go through ReadyToWrite, which can
 * replace the connection when the file was taken away. The highest used id can still be known
 * without a connection, so that numbering can go on above it.
 */
#include "engine/storage/event_outbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/internal/sqlite_file.h"

namespace engine {
namespace {
// AUTOINCREMENT makes SQLite remember the highest id in sqlite_sequence even after its row is
// deleted, which LastUsed relies on. IF NOT EXISTS accepts a table of the same name with other
// columns, so kCheck has to follow.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, params TEXT NOT NULL, time TEXT NOT NULL)";
constexpr const char* kCheck = "SELECT id, name, params, time FROM outbox LIMIT 0";

void BindText(sqlite3_stmt* st, int column, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
  sqlite3_bind_text(st, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  // SQLite gives a null pointer for a NULL value, and a std::string must not be built from one.
  return t ? t : "";
}
}  // namespace

struct EventOutbox::Impl {
  sqlite3* db = nullptr;
  std::string path;
  // Also set when a removed file cannot be made again, so the ids used before still count.
  long long lastUsedAtOpen = 0;  // from a file that could be read but not written
  DataFolderLock folderLock;

  ~Impl() { Close(); }
  // The connection is closed before the claim goes, so this object never has the file open without
  // its claim. A second call does nothing.
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
    folderLock.Release();
  }

  // True while the file is in place. An outbox deleted while the game runs is made again with
  // the events its open connection still reads, rather than written into a journal that no file
  // owns any more.
  bool ReadyToWrite() {
    if (!db || !DatabaseFileMoved(db)) return db != nullptr;
    // Read before the close below: once the file is deleted, this connection is the last way to
    // its rows.
    const std::vector<Event> events = ReadEvents(db, -1);
    const long long lastUsed = LastUsed(db);
    sqlite3_close(db);
    db = nullptr;
    std::error_code ec;
    // The folder may be gone as well. An error here is not checked, because the open below then
    // fails and gives the cause.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    RemoveOrphanJournal(path);
    const OpenedDatabase opened = OpenDatabase(path, kSchema, kCheck, LockWait::kRunning);
    if (opened.state != FileState::kWritable) {
      // A read-only or locked file can come back with an open connection. It is closed and db
      // stays null, so later changes stop at the first test.
      if (opened.db) sqlite3_close(opened.db);
      lastUsedAtOpen = lastUsed;
      Debug::Warn("storage", "the event outbox " + path +
                                 " was removed while the game ran and cannot be made again (" +
                                 opened.cause + "); " + std::to_string(events.size()) +
                                 " events were lost");
      return false;
    }
    db = opened.db;
    // One transaction brings back all the events or none. Each keeps its old id, so ids the caller
    // already got from Oldest still name the same events.
    bool written = ExecSql(db, "BEGIN IMMEDIATE");
    for (size_t i = 0; written && i < events.size(); ++i) written = Insert(db, events[i]);
    written = written && ExecSql(db, "COMMIT");
    if (!written) ExecSql(db, "ROLLBACK");
    Debug::Warn("storage",
                "the event outbox " + path + " was removed while the game ran; " +
                    (written ? "made it again with its " + std::to_string(events.size()) + " events"
                             : "made it again, but " + std::to_string(events.size()) +
                                   " events were lost"));
    return true;
  }

  // The caller chooses the id; one already in the table breaks the primary key, and the insert
  // fails with the old event untouched. Outside a transaction the row is committed by the step
  // itself.
  static bool Insert(sqlite3* db, const Event& event) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO outbox(id, name, params, time) VALUES(?, ?, ?, ?)", -1,
                           &st, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_int64(st, 1, event.id);
    BindText(st, 2, event.name);
    BindText(st, 3, event.params);
    BindText(st, 4, event.time);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }

  // The `limit` oldest events (all of them for a negative limit).
  static std::vector<Event> ReadEvents(sqlite3* db, int limit) {
    std::vector<Event> events;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, name, params, time FROM outbox ORDER BY id LIMIT ?", -1,
                           &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, limit);
      while (sqlite3_step(st) == SQLITE_ROW)
        events.push_back(
            {sqlite3_column_int64(st, 0), ColumnText(st, 1), ColumnText(st, 2), ColumnText(st, 3)});
    }
    sqlite3_finalize(st);
    return events;
  }

  static long long LastUsed(sqlite3* db) {
    // After ids 1 to 5 are added and all removed, MAX(id) is NULL and reads as 0, but seq is still
    // 5, so the result is 5.
    return std::max(QueryInt(db, "SELECT seq FROM sqlite_sequence WHERE name = 'outbox'"),
                    QueryInt(db, "SELECT MAX(id) FROM outbox"));
  }
};

EventOutbox::EventOutbox() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
EventOutbox::~EventOutbox() = default;

bool EventOutbox::heldElsewhere() const { return impl_->folderLock.heldElsewhere(); }

bool EventOutbox::Open(const std::string& path) {
  Close();
  impl_->path = path;
  impl_->lastUsedAtOpen = 0;
  // Another copy of the game delivers this outbox (said in one line by the folder's lock): its
  // events are its own to send and cross off.
  if (!impl_->folderLock.Claim(std::filesystem::path(path).parent_path().string()) &&
      impl_->folderLock.heldElsewhere())
    return false;
  // Also reached when the claim failed without another holder, as in a folder that cannot be
  // written: the file may still be readable for its last id.
  OpenedDatabase opened = OpenDatabase(path, kSchema, kCheck);
  if (opened.state == FileState::kDamaged) {
    // Not an outbox we can read: keep it for inspection and start a new one.
    const std::string aside = MoveDatabaseAside(path);
    if (aside.empty()) {
      Debug::Warn("storage", "the event outbox " + path + " is damaged (" + opened.cause +
                                 ") and cannot be moved aside; events are kept only until the "
                                 "game quits");
      return false;
    }
    Debug::Warn("storage", "the event outbox " + path + " was damaged (" + opened.cause +
                               "); moved it to " + aside + " and started a new one");
    opened = OpenDatabase(path, kSchema, kCheck);
  }
  // After a move aside this judges the second open. A file found damaged again is not moved twice
  // but ends in the last warning.
  switch (opened.state) {
    case FileState::kWritable:
      impl_->db = opened.db;
      return true;
    case FileState::kReadOnly:
      // Its events stay in it: delivered from here they could never be crossed off, and would
      // go out again at every start.
      impl_->lastUsedAtOpen = Impl::LastUsed(opened.db);
      sqlite3_close(opened.db);
      Debug::Warn("storage", "the event outbox " + path + " cannot be written (" + opened.cause +
                                 "); its events stay in it, new ones are kept only until the "
                                 "game quits");
      return false;
    case FileState::kLocked:
      // There is a connection only if the lock lets readers in; otherwise the last used id stays
      // 0.
      if (opened.db) {
        impl_->lastUsedAtOpen = Impl::LastUsed(opened.db);
        sqlite3_close(opened.db);
      }
      Debug::Warn("storage", "the event outbox " + path + " is locked by another program (" +
                                 opened.cause +
                                 "); left untouched, new events are kept only until the game "
                                 "quits");
      return false;
    case FileState::kDamaged:
    case FileState::kUnavailable:
      break;
  }
  Debug::Warn("storage", "cannot write the event outbox " + path + " (" + opened.cause +
                             "); events are kept only until the game quits");
  return false;
}

bool EventOutbox::isOpen() const { return impl_->db != nullptr; }

void EventOutbox::Close() { impl_->Close(); }

bool EventOutbox::Append(const Event& event) {
  // The order matters: ReadyToWrite may put a new connection in db, which is read only afterwards.
  return impl_->ReadyToWrite() && Impl::Insert(impl_->db, event);
}

std::vector<EventOutbox::Event> EventOutbox::Oldest(int limit) const {
  return impl_->db ? Impl::ReadEvents(impl_->db, limit) : std::vector<Event>{};
}

bool EventOutbox::Remove(const std::vector<long long>& ids) {
  if (!impl_->ReadyToWrite()) return false;
  sqlite3* db = impl_->db;
  // Takes the write lock at once, so a lock held by another program shows before anything is
  // deleted.
  if (!ExecSql(db, "BEGIN IMMEDIATE")) return false;
  sqlite3_stmt* st = nullptr;
  bool ok =
      sqlite3_prepare_v2(db, "DELETE FROM outbox WHERE id = ?", -1, &st, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < ids.size(); ++i) {
    sqlite3_bind_int64(st, 1, ids[i]);
    // An id that is not in the table deletes nothing and still counts as done, so repeated or
    // unknown ids do not fail the removal.
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (ok && ExecSql(db, "COMMIT")) return true;
  // A COMMIT that fails on a lock leaves the transaction open, and the next BEGIN would then fail.
  ExecSql(db, "ROLLBACK");
  return false;
}

int EventOutbox::Count() const {
  return impl_->db ? static_cast<int>(QueryInt(impl_->db, "SELECT COUNT(*) FROM outbox")) : 0;
}

long long EventOutbox::LastUsedId() const {
  // The stored value is set only where db is left null, and Open resets it, so the two never
  // compete.
  return std::max(impl_->lastUsedAtOpen, impl_->db ? Impl::LastUsed(impl_->db) : 0);
}

}  // namespace engine
