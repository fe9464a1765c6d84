#pragma once
// SQLite files of the stored-data module (the settings, the analytics outbox). Internal to
// engine/storage: nothing outside it sees SQLite.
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
/// for about a second. Nothing is ever moved or changed in a file that is not kWritable.
OpenedDatabase OpenDatabase(const std::string& path, const char* schema, const char* check);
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
