#include "engine/storage/internal/sqlite_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
// Long enough for another program's write to finish, short enough not to hold the start-up.
constexpr int kLockWaitMs = 1000;
// Once the game runs, a write waits no longer than this for another program's lock: the frame
// that asked for it goes on, and the change waits for the next try.
constexpr int kWriteWaitMs = 2;

#ifdef __EMSCRIPTEN__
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
#endif

FileState StateOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return FileState::kLocked;
    case SQLITE_READONLY:
      return FileState::kReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return FileState::kDamaged;
    default:
      return FileState::kUnavailable;
  }
}

// Runs one statement to its end; kWritable when it went through.
FileState Run(sqlite3* db, const char* sql, std::string& cause) {
  if (ExecSql(db, sql)) return FileState::kWritable;
  cause = sqlite3_errmsg(db);
  return StateOf(sqlite3_extended_errcode(db));
}

// The integrity check reads every page: a damaged file is caught now, not on a later write.
FileState CheckPages(sqlite3* db, std::string& cause) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  FileState state = FileState::kWritable;
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!text || std::string(text) != "ok") {
      state = FileState::kDamaged;
      cause = std::string("integrity check: ") + (text ? text : "no answer");
    }
  } else {
    cause = sqlite3_errmsg(db);
    // A plain error on a file that opened (an unsupported file format, a schema it cannot
    // read) is the file's own: it cannot be read as a database.
    const int code = sqlite3_extended_errcode(db);
    state = code == SQLITE_ERROR ? FileState::kDamaged : StateOf(code);
  }
  sqlite3_finalize(st);
  return state;
}

// A query that a file of another kind (other tables, other columns) cannot run.
FileState CheckKind(sqlite3* db, const char* check, std::string& cause) {
  sqlite3_stmt* st = nullptr;
  const int rc = sqlite3_prepare_v2(db, check, -1, &st, nullptr);
  sqlite3_finalize(st);
  if (rc == SQLITE_OK) return FileState::kWritable;
  cause = sqlite3_errmsg(db);
  return rc == SQLITE_ERROR ? FileState::kDamaged : StateOf(sqlite3_extended_errcode(db));
}

OpenedDatabase Try(const std::string& name, int flags, const char* schema, const char* check,
                   int lockWaitMs = kLockWaitMs) {
  OpenedDatabase result;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    result.cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    result.state = StateOf(rc);
    sqlite3_close(db);
    return result;
  }
  sqlite3_busy_timeout(db, lockWaitMs);
  const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
  if (writable && sqlite3_db_readonly(db, "main") == 1) {
    result.state = FileState::kReadOnly;
    result.cause = "the file cannot be written";
  } else {
    result.state = CheckPages(db, result.cause);
    if (writable) {
      for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", schema})
        if (result.state == FileState::kWritable) result.state = Run(db, sql, result.cause);
    }
    if (result.state == FileState::kWritable) result.state = CheckKind(db, check, result.cause);
  }
  if (result.state == FileState::kWritable) {
    result.db = db;
    sqlite3_busy_timeout(db, kWriteWaitMs);
#ifdef __EMSCRIPTEN__
    sqlite3_wal_hook(db, &SyncAfterCommit, nullptr);
#endif
  } else {
    sqlite3_close(db);
  }
  return result;
}

// A URI that opens the file as it lies, without the journal's shared memory (which a folder
// that cannot be written has no room for).
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

bool HasJournal(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path + "-wal", ec);
  return !ec && size > 0;
}
}  // namespace

OpenedDatabase OpenDatabase(const std::string& path, const char* schema, const char* check,
                            LockWait wait) {
  const int lockWaitMs = wait == LockWait::kStartUp ? kLockWaitMs : kWriteWaitMs;
  OpenedDatabase opened =
      Try(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, schema, check, lockWaitMs);
  if (opened.state == FileState::kLocked) {
    // A lock that keeps writers out may still let readers in.
    OpenedDatabase reader = Try(path, SQLITE_OPEN_READONLY, nullptr, check, lockWaitMs);
    opened.db = reader.db;
    return opened;
  }
  if (opened.state != FileState::kReadOnly) return opened;
  const std::string cause = opened.cause;
  opened = Try(path, SQLITE_OPEN_READONLY, nullptr, check);
  // Without a journal the file holds everything that was written, and can be read as it lies.
  if (opened.state == FileState::kReadOnly && !HasJournal(path))
    opened = Try(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, check);
  if (opened.db) {
    opened.state = FileState::kReadOnly;
    opened.cause = cause;
  }
  return opened;
}

OpenedDatabase ReadDatabase(const std::string& path, const char* check) {
  OpenedDatabase opened = Try(path, SQLITE_OPEN_READONLY, nullptr, check);
  if (opened.db) opened.state = FileState::kReadOnly;
  return opened;
}

FileState FailureOf(sqlite3* db) {
  const int rc = sqlite3_extended_errcode(db);
  // A page that cannot be read back (a bad sector) is damage; other device errors (no room, no
  // journal) are not the file's fault.
  if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ) return FileState::kDamaged;
  return StateOf(rc);
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool LooksLikeDatabase(const std::string& path) {
  static const char kHeader[16] = "SQLite format 3";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return true;
  char header[sizeof kHeader] = {};
  const size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return read == 0 || (read == sizeof header && std::memcmp(header, kHeader, sizeof header) == 0);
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
  std::error_code ec;
  std::string aside = path + ".corrupt-" + stamp;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
    aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return "";
  // Its journal belongs with it: kept beside it, never replayed into the new file.
  fs::rename(path + "-wal", aside + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return aside;
}

bool DatabaseFileMoved(sqlite3* db) {
  int moved = 0;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

void RemoveOrphanJournal(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec) || ec) return;
  fs::remove(path + "-wal", ec);
  fs::remove(path + "-shm", ec);
}

}  // namespace engine
