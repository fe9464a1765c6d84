#include "engine/storage/internal/sqlite_file.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
namespace {
// In a browser the files live in memory until the page copies them to IndexedDB: each commit
// asks for that copy (the page runs one at a time). The hook takes the place of SQLite's
// automatic checkpoint, so it checkpoints at the same size.
int SyncAfterCommit(void*, sqlite3* db, const char* name, int pages) {
  if (pages >= 1000)
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  EM_ASM({
    if (Module.overheatSyncSaves) Module.overheatSyncSaves();
  });
  return SQLITE_OK;
}
}  // namespace
#endif

sqlite3* OpenCheckedDatabase(const std::string& path, const char* schema) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  // The integrity check reads every page: a damaged file is caught now, not on a later write.
  sqlite3_stmt* st = nullptr;
  bool healthy = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  healthy = healthy && ExecSql(db, "PRAGMA journal_mode=WAL") &&
            ExecSql(db, "PRAGMA synchronous=FULL") && ExecSql(db, schema);
  if (healthy) {
#ifdef __EMSCRIPTEN__
    sqlite3_wal_hook(db, &SyncAfterCommit, nullptr);
#endif
    return db;
  }
  sqlite3_close(db);
  return nullptr;
}

bool ExecSql(sqlite3* db, const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (err) sqlite3_free(err);
  return rc == SQLITE_OK;
}

long long QueryInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  long long v = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

std::string MoveDatabaseAside(const std::string& path) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string aside = path + ".corrupt-" + stamp;
  std::error_code ec;
  fs::rename(path, aside, ec);
  // Its journal belongs with it: kept beside it, never replayed into the new file.
  fs::rename(path + "-wal", aside + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return aside;
}

}  // namespace engine
