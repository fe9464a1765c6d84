#include "engine/storage/settings_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

#include "engine/core/debug.h"
#include "engine/core/quoted.h"
#include "engine/core/run_state.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/internal/sqlite_file.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// These numbers are stored in the kind column, so renumbering them would make existing rows read
// as another kind.
enum Kind { kInt = 0, kFloat = 1, kText = 2 };
using Value = std::variant<int, float, std::string>;

// The value column has no declared type on purpose of storage: SQLite then converts nothing on
// insert, and ReadValue can check the type that was really stored.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value)";
// ReadAll and ReadValue address these columns by position: 0 key, 1 kind, 2 value.
constexpr const char* kReadAll = "SELECT key, kind, value FROM settings";

constexpr int kQuitWaitMs = 1000;

void Warn(const std::string& line) { Debug::Warn("storage", line); }

// The value of one stored row; false, with `problem` saying why, when it is not a valid one.
bool ReadValue(sqlite3_stmt* st, Value& value, std::string& problem) {
  const int kind = sqlite3_column_int(st, 1);
  // Taken before the value is fetched, because SQLite leaves the reported type undefined once a
  // fetch has converted the value.
  const int type = sqlite3_column_type(st, 2);
  if (kind == kInt) {
    if (type != SQLITE_INTEGER) {
      problem = "is not an integer";
      return false;
    }
    // Read as 64 bits so that the range check sees the real number; a 32-bit read would keep the
    // low bits only and turn 4294967297 into 1.
    const long long v = sqlite3_column_int64(st, 2);
    if (v < INT_MIN || v > INT_MAX) {
      problem = "holds " + std::to_string(v) + ", outside the 32-bit range";
      return false;
    }
    value = static_cast<int>(v);
    return true;
  }
  if (kind == kFloat) {
    const double v = sqlite3_column_double(st, 2);
    // A whole number stored as an integer is accepted too. The FLT_MAX test is separate from
    // isfinite because 1e39 is finite as a double but does not fit a float.
    if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT) || !std::isfinite(v) ||
        std::fabs(v) > FLT_MAX) {
      problem = "is not a finite float";
      return false;
    }
    value = static_cast<float>(v);
    return true;
  }
  // The stored type is not checked here: SQLite turns a number into its text, so 12 reads as "12",
  // and a NULL becomes an empty text.
  if (kind == kText) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    value = std::string(t ? t : "");
    return true;
  }
  problem = "has an unknown kind " + std::to_string(kind);
  return false;
}
}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  // Every value is also kept in memory: reads never touch the file, a store that could not be
  // opened still works for the session, and a file damaged or removed while the game runs is
  // made again whole.
  std::map<std::string, Value> values;
  // Changes not yet in the file (a key absent from `values` is to be deleted there), because
  // another program held a lock on it; written when the lock goes.
  std::set<std::string> waiting;
  bool clearWaiting = false;  // every row is to go before the waiting changes are written
  bool saidLocked = false;
  FileStamp stamp;  // the file as this store last left it
  DataFolderLock folderLock;
  mutable std::set<std::string> saidOtherKind;
  // Owned; null while no log was asked for or its file could not be opened.
  std::FILE* writeLog = nullptr;

  ~Impl() {
    // At quit a lock is waited for a little longer: no frame is left to stall.
    if (db && !waiting.empty()) sqlite3_busy_timeout(db, kQuitWaitMs);
    // The last look at the file reads its header: damage written in the same tick of the
    // file system's clock as this store's own last write leaves the file's stamp as it was.
    if (db && !LooksLikeDatabase(path)) stamp = {};
    WriteWaiting();
    if (!waiting.empty() || clearWaiting)
      Warn("the settings file " + path + " stayed locked by another program; " +
           std::to_string(waiting.size()) + " changes of this session were not saved");
    Close();
    if (writeLog) std::fclose(writeLog);
  }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Needs a non-null `db`. The key is the primary key, so REPLACE overwrites the old row even when
  // the kind changes. Called alone, the insert commits by itself; inside ReadyToWrite's
  // transaction it waits for the COMMIT there.
  bool Write(const std::string& key, const Value& v) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&v)) {
      sqlite3_bind_int(st, 2, kInt);
      sqlite3_bind_int(st, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
      sqlite3_bind_int(st, 2, kFloat);
      // Widening a float to double is exact, so the cast back in ReadValue returns the same float.
      sqlite3_bind_double(st, 3, *f);
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_int(st, 2, kText);
      sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }

  bool Delete(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?", -1, &st, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }

  // Reads every valid row of `from`; a row that is not a valid value of its kind is left out
  // (its key reads as the caller's default) and said in one line.
  bool ReadAll(sqlite3* from) {
    values.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(from, kReadAll, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!k) continue;
      Value value;
      std::string problem;
      if (ReadValue(st, value, problem))
        values[k] = std::move(value);
      else
        Warn("the stored " + Quoted(k) + " " + problem + "; it reads as its default");
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return true;
    values.clear();
    return false;
  }

  bool Open(const std::string& file, const std::string& folder) {
    Close();
    folderLock.Release();
    values.clear();
    waiting.clear();
    clearWaiting = false;
    path = file;
    if (!folderLock.Claim(folder) && folderLock.heldElsewhere()) {
      // Another copy of the game writes here (it said so in one line): read its values, never
      // write over them.
      const OpenedDatabase opened = ReadDatabase(path, kReadAll);
      if (opened.db) {
        ReadAll(opened.db);
        sqlite3_close(opened.db);
      }
      return false;
    }
    OpenedDatabase opened = OpenDatabase(path, kSchema, kReadAll);
    bool read = opened.state == FileState::kWritable && ReadAll(opened.db);
    if (opened.state == FileState::kWritable && !read &&
        FailureOf(opened.db) == FileState::kDamaged) {
      // Pages that the integrity check passed but a read of the rows did not.
      opened.cause = sqlite3_errmsg(opened.db);
      sqlite3_close(opened.db);
      opened.db = nullptr;
      opened.state = FileState::kDamaged;
    }
    if (opened.state == FileState::kDamaged) {
      // Not a settings database: keep it for inspection, start again from defaults.
      const std::string aside = MoveDatabaseAside(path);
      if (aside.empty()) {
        Warn("the settings file " + path + " is damaged (" + opened.cause +
             ") and cannot be moved aside; playing from defaults and saving nothing over it");
        return false;
      }
      Warn("the settings file " + path + " was damaged (" + opened.cause + "); moved it to " +
           aside + " and started from defaults");
      opened = OpenDatabase(path, kSchema, kReadAll);
      read = opened.state == FileState::kWritable && ReadAll(opened.db);
    }
    switch (opened.state) {
      case FileState::kWritable:
        if (read) {
          db = opened.db;
          stamp = StampOf(path);
          return true;
        }
        Warn("cannot read the settings file " + path + " (" + sqlite3_errmsg(opened.db) +
             "); playing from defaults and saving nothing over it");
        sqlite3_close(opened.db);
        return false;
      case FileState::kReadOnly: {
        const bool read = ReadAll(opened.db);
        sqlite3_close(opened.db);
        Warn("the settings file " + path + " cannot be written (" + opened.cause + "); " +
             (read ? "its values are used, but progress cannot be saved"
                   : "it cannot be read either; playing from defaults"));
        return false;
      }
      case FileState::kLocked: {
        const bool read = opened.db && ReadAll(opened.db);
        if (opened.db) sqlite3_close(opened.db);
        Warn("the settings file " + path + " is locked by another program (" + opened.cause +
             "); playing " + (read ? "with the values it holds" : "from defaults") +
             " and saving nothing over it");
        return false;
      }
      case FileState::kDamaged:
      case FileState::kUnavailable:
        break;
    }
    Warn("cannot write settings in " + folder + " (" + opened.cause +
         "); progress is kept only until the game quits");
    return false;
  }

  // Makes the file again in its place, holding every value: after it was removed while the game
  // ran, or (moved aside first, kept for inspection) after it was damaged. Said in one line.
  void MakeAgain(const std::string& what) {
    Close();
    std::string aside;
    if (what == "damaged") {
      aside = MoveDatabaseAside(path);
      if (aside.empty()) {
        Warn("the settings file " + path +
             " was damaged while the game ran and cannot be moved aside; progress is kept only "
             "until the game quits");
        return;
      }
    } else {
      std::error_code ec;
      fs::create_directories(fs::path(path).parent_path(), ec);
      RemoveOrphanJournal(path);
    }
    // A folder removed took its lock file with it: the folder made again is claimed again.
    const bool claimed =
        what != "removed" || folderLock.Claim(fs::path(path).parent_path().string());
    const OpenedDatabase opened =
        claimed ? OpenDatabase(path, kSchema, kReadAll, LockWait::kRunning) : OpenedDatabase{};
    if (opened.state != FileState::kWritable) {
      if (opened.db) sqlite3_close(opened.db);
      Warn("the settings file " + path + " was " + what +
           " while the game ran and cannot be made again (" + opened.cause +
           "); progress is kept only until the game quits");
      return;
    }
    db = opened.db;
    bool written = ExecSql(db, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); written && it != values.end(); ++it)
      written = Write(it->first, it->second);
    written = written && ExecSql(db, "COMMIT");
    const std::string cause = written ? "" : sqlite3_errmsg(db);
    if (!written) ExecSql(db, "ROLLBACK");
    if (written) {
      waiting.clear();
      clearWaiting = false;
    }
    stamp = StampOf(path);
    const std::string made = written ? "made it again with every value"
                                     : "made it again, but cannot write the values (" + cause + ")";
    Warn("the settings file " + path + " was " + what + " while the game ran; " +
         (aside.empty() ? made : "moved it to " + aside + " and " + made));
  }

  // True when the file is in place as this store left it, so that the waiting changes can be
  // written into it. A file removed, replaced or damaged by another program is made again (the
  // waiting changes with it).
  bool ReadyToWrite() {
    if (!db) return false;
    // Asked at each write and each look of the frame loop: a file found as this store left it
    // (the same inode, size and time) costs one look at the disk; whether it was removed or
    // replaced is asked only when it is not.
    const FileStamp now = StampOf(path);
    if (now == stamp && now != FileStamp{}) return true;
    if (DatabaseFileMoved(db)) {
      MakeAgain("removed");
      return false;
    }
    if (now == stamp) return true;
    // Changed by another program: what this connection remembers of the file may no longer
    // be what it holds, so it is opened and checked again.
    sqlite3_close(db);
    db = nullptr;
    OpenedDatabase opened = OpenDatabase(path, kSchema, kReadAll, LockWait::kRunning);
    if (opened.state == FileState::kWritable) {
      db = opened.db;
      stamp = StampOf(path);
      return true;
    }
    if (opened.db) sqlite3_close(opened.db);
    if (opened.state == FileState::kDamaged) {
      MakeAgain("damaged");
      return false;
    }
    // Locked or out of reach for now: the next try opens it again.
    db = nullptr;
    reopenPending = true;
    return false;
  }
  bool reopenPending = false;

  // Writes the waiting changes, each its own transaction, until one meets another program's
  // lock: the rest wait for the next try.
  void WriteWaiting() {
    if (reopenPending) {
      OpenedDatabase opened = OpenDatabase(path, kSchema, kReadAll, LockWait::kRunning);
      if (opened.state == FileState::kDamaged) {
        MakeAgain("damaged");
        reopenPending = false;
      } else if (opened.state == FileState::kWritable) {
        db = opened.db;
        stamp = StampOf(path);
        reopenPending = false;
      } else if (opened.db) {
        sqlite3_close(opened.db);
      }
    }
    if (!ReadyToWrite() || (waiting.empty() && !clearWaiting)) return;
    if (clearWaiting) {
      if (!ExecSql(db, "DELETE FROM settings")) return Failed("every value");
      clearWaiting = false;
    }
    while (!waiting.empty()) {
      const std::string key = *waiting.begin();
      auto it = values.find(key);
      if (it == values.end()) {
        if (!Delete(key)) return Failed(key);
      } else {
        LogWrite("begin " + Describe(key, it->second));
        if (!Write(key, it->second)) {
          LogWrite("failed");
          return Failed(key);
        }
        LogWrite("done");
      }
      waiting.erase(waiting.begin());
    }
    stamp = StampOf(path);
    if (saidLocked) {
      saidLocked = false;
      Warn("the settings file " + path + " is free again; wrote the changes that waited");
    }
  }

  // A write of `what` that did not go through: a lock keeps it waiting, damage makes the file
  // again, anything else is said and the change stays in memory.
  void Failed(const std::string& what) {
    stamp = StampOf(path);
    switch (FailureOf(db)) {
      case FileState::kLocked:
        if (!saidLocked) {
          saidLocked = true;
          Warn("the settings file " + path +
               " is locked by another program; the game plays on and writes its changes when "
               "the lock goes");
        }
        return;
      case FileState::kDamaged:
        MakeAgain("damaged");
        return;
      case FileState::kWritable:
      case FileState::kReadOnly:
      case FileState::kUnavailable:
        break;
    }
    Warn("cannot write " + Quoted(what) + ": " + sqlite3_errmsg(db));
    waiting.erase(what);
  }

  void Store(const std::string& key, const Value& v) {
    values[key] = v;
    if (!db && !reopenPending) return;
    waiting.insert(key);
    WriteWaiting();
  }

  void Erase(const std::string& key) {
    values.erase(key);
    if (!db && !reopenPending) return;
    waiting.insert(key);
    WriteWaiting();
  }

  // A key read as a kind it does not hold gives the default, said once per key.
  void SayOtherKind(const std::string& key, const Value& held, const char* asked) const {
    if (!saidOtherKind.insert(key).second) return;
    static const char* const kNames[] = {"an int", "a float", "a text"};
    Warn("the stored " + Quoted(key) + " is " + kNames[held.index()] + ", not " + asked +
         "; it reads as its default");
  }

  static std::string Describe(const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + key + " " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
      char number[32];
      // Nine significant digits are enough to tell any two floats apart, so the logged number
      // reads back as the same float.
      std::snprintf(number, sizeof number, "%.9g", static_cast<double>(*f));
      return "float " + key + " " + number;
    }
    std::string text;
    for (char c : std::get<std::string>(v)) {
      // Escaping the backslash as well keeps the two cases distinct: a line break becomes \n,
      // while a backslash followed by the letter n becomes \\n.
      if (c == '\\')
        text += "\\\\";
      else if (c == '\n')
        text += "\\n";
      else
        text += c;
    }
    return "text " + key + " " + text;
  }

  // Flushed line by line: a line in the log was handed to the system before the next write.
  void LogWrite(const std::string& line) {
    if (!writeLog) return;
    std::fprintf(writeLog, "%s\n", line.c_str());
    std::fflush(writeLog);
  }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
SettingsStore::~SettingsStore() = default;

bool SettingsStore::Open(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  path_ = (fs::path(folder) / "settings.db").string();
  return impl_->Open(path_, folder);
}

bool SettingsStore::isOpen() const { return impl_->db != nullptr; }

bool SettingsStore::heldElsewhere() const { return impl_->folderLock.heldElsewhere(); }

int SettingsStore::waitingChanges() const {
  return static_cast<int>(impl_->waiting.size()) + (impl_->clearWaiting ? 1 : 0);
}

void SettingsStore::WriteWaiting() { impl_->WriteWaiting(); }

// Replaces an earlier log, which is closed first; if the new file cannot be opened, logging is
// off.
bool SettingsStore::LogWritesTo(const std::string& file) {
  if (impl_->writeLog) std::fclose(impl_->writeLog);
  impl_->writeLog = std::fopen(file.c_str(), "a");
  return impl_->writeLog != nullptr;
}

template <class T>
T SettingsStore::Get(const std::string& key, const T& defaultValue, const char* kind) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  impl_->SayOtherKind(key, it->second, kind);
  return defaultValue;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  return Get<int>(key, defaultValue, "an int");
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  return Get<float>(key, defaultValue, "a float");
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  return Get<std::string>(key, defaultValue, "a text");
}

// True for a key of any kind, so a getter of another kind can still return its default.
bool SettingsStore::HasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

void SettingsStore::SetInt(const std::string& key, int value) { impl_->Store(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { impl_->Store(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Store(key, value);
}

void SettingsStore::DeleteKey(const std::string& key) { impl_->Erase(key); }

void SettingsStore::DeleteAll() {
  impl_->values.clear();
  impl_->waiting.clear();
  if (!impl_->db && !impl_->reopenPending) return;
  impl_->clearWaiting = true;
  impl_->WriteWaiting();
}

SettingsStore& SettingsStore::Current() { return RunState<SettingsStore>(); }

// A variable that is set but empty counts as unset. The last resort is relative to the working
// directory.
std::string SettingsStore::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "overheat").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local/share/overheat").string();
  return "overheat-data";
}

}  // namespace engine
