#pragma once
// SQLite files of the stored-data module (the settings, the analytics outbox). Internal to
// engine/storage: nothing outside it sees SQLite.
#include <sys/types.h>

#include <string>

struct sqlite3;

namespace engine {

/// What opening a stored-data file found.
enum class FileState {
  kWritable,     ///< open for reading and writing
  kReadOnly,     ///< open for reading only: the file or its folder cannot be written
  kLocked,       ///< another program holds a lock on it that outlasted the wait; left untouched
  kDamaged,      ///< not a database, a failed integrity check, or not a file of this kind
  kUnavailable,  ///< cannot be opened at all (no folder, no space, ...); left untouched
};

/// How long opening a file waits for another program's lock: about a second at start-up, a few
/// milliseconds while the game runs (a frame must never stall on it).
enum class LockWait { kStartUp, kRunning };

/// The outcome of OpenDatabase: `db` is open in the kWritable and kReadOnly states, and for
/// reading in the kLocked state when the other program's lock still lets readers in.
struct OpenedDatabase {
  sqlite3* db = nullptr;
  FileState state = FileState::kUnavailable;
  std::string cause;  ///< SQLite's words for what stopped it, for the log line
};

/// Opens (or creates) the database at `path` after checking every page, switches it to a WAL
/// journal with synchronous FULL (every committed write survives a crash) and runs `schema`;
/// `check` (a query that returns no rows) must then run for the file to be of this kind. A file
/// that cannot be written is opened for reading only. A lock held by another program is waited
/// for as `wait` says; once open, a statement waits for a lock at most a few milliseconds (a
/// frame must never stall on another program), and says kLocked. Nothing is ever moved or changed
/// in a file that is not kWritable.
OpenedDatabase OpenDatabase(const std::string& path, const char* schema, const char* check,
                            LockWait wait = LockWait::kStartUp);
/// Opens the database at `path` for reading only (as the game does on a data folder that another
/// copy writes), after checking every page and `check`; `db` is null when it cannot be read.
OpenedDatabase ReadDatabase(const std::string& path, const char* check);
/// What the last failed statement on `db` found: kLocked, kReadOnly, kDamaged (also a page that
/// cannot be read back) or kUnavailable.
FileState FailureOf(sqlite3* db);
/// Who and what the file at `path` is (its inode, size and change time), so that a change made
/// by another program shows; all zero when there is no file.
struct FileStamp {
  ino_t inode = 0;
  off_t size = 0;
  long long changedNs = 0;
  bool operator==(const FileStamp& other) const {
    return inode == other.inode && size == other.size && changedNs == other.changedNs;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
FileStamp StampOf(const std::string& path);
/// True when the file at `path` begins as an SQLite database does (or is not there).
bool LooksLikeDatabase(const std::string& path);
/// Runs SQL that returns no rows; false on any error.
bool ExecSql(sqlite3* db, const char* sql);
/// The first column of the first row of a query; 0 when there is none.
long long QueryInt(sqlite3* db, const char* sql);
/// Moves a database file that cannot be read, and its journal, aside to a name ending in
/// ".corrupt-" and the local time (kept for inspection, never replayed), so that a new one can be
/// made in its place; a file already moved aside under that name is never replaced (a number is
/// added). Returns the new name, or an empty text when the file could not be moved.
std::string MoveDatabaseAside(const std::string& path);
/// True when the file that `db` has open is no longer at its path (deleted, or replaced).
bool DatabaseFileMoved(sqlite3* db);
/// Removes the journal files left at `path` by a connection whose file was deleted, so that a new
/// file made there does not take them for its own. Does nothing while a file is at `path`.
void RemoveOrphanJournal(const std::string& path);

}  // namespace engine
