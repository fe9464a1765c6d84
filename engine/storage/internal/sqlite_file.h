#pragma once
// SQLite files of the stored-data module (the settings, the analytics outbox). Internal to
// engine/storage: nothing outside it sees SQLite.
#include <string>

struct sqlite3;

namespace engine {

/// Opens (or creates) the database at `path` after checking every page, switches it to a WAL
/// journal with synchronous FULL (every committed write survives a crash) and runs `schema`.
/// Null when the file cannot be opened, is not a readable database, or refuses the schema.
sqlite3* OpenCheckedDatabase(const std::string& path, const char* schema);
/// Runs SQL that returns no rows; false on any error.
bool ExecSql(sqlite3* db, const char* sql);
/// The first column of the first row of a query; 0 when there is none.
long long QueryInt(sqlite3* db, const char* sql);
/// Moves a database file that cannot be read, and its journal, aside to a name ending in
/// ".corrupt-" and the local time (kept for inspection, never replayed), so that a new one can be
/// made in its place. Returns the new name.
std::string MoveDatabaseAside(const std::string& path);

}  // namespace engine
