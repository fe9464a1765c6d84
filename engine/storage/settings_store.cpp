/*
 * Keeps settings in a map in memory and mirrors changes to it into one SQLite table. Open fills
 * the map from the file, and the getters then answer from the map alone. A setter or delete
 * changes the map first, then asks ReadyToWrite whether the file still needs that change; this
 * order matters, because a file that vanished is rebuilt from the map. A null `db` means the store
 * runs in memory only, which callers see as isOpen() being false.
 */
#include "engine/storage/settings_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <variant>

#include "engine/core/debug.h"
#include "engine/core/run_state.h"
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
  // Owned, and set only while the file is open for writing; null is the memory-only state.
  sqlite3* db = nullptr;
  // Remembered so that ReadyToWrite can make the file again at the same place.
  std::string path;
  // Every value is also kept in memory: reads never touch the file, and a store that could not
  // be opened still works for the session.
  std::map<std::string, Value> values;
  // Owned; null while no log was asked for or its file could not be opened.
  std::FILE* writeLog = nullptr;

  ~Impl() {
    Close();
    if (writeLog) std::fclose(writeLog);
  }
  void Close() {
    if (db) sqlite3_close(db);
    // Reset so that a second Close, such as the destructor's, does nothing.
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

  // Reads every valid row of `from`; a row that is not a valid value of its kind is left out
  // (its key reads as the caller's default) and said in one line.
  bool ReadAll(sqlite3* from) {
    values.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(from, kReadAll, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // A std::string cannot be built from a null pointer, so a row without a readable key is
      // skipped.
      if (!k) continue;
      Value value;
      std::string problem;
      if (ReadValue(st, value, problem))
        values[k] = std::move(value);
      else
        Warn("the stored \"" + std::string(k) + "\" " + problem + "; it reads as its default");
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return true;
    // The loop ended on an error, not at the last row. The rows read so far are dropped, so that
    // the game gets all defaults and not a mix of the two.
    values.clear();
    return false;
  }

  bool Open(const std::string& file, const std::string& folder) {
    // Opening again starts clean: neither the old connection nor values from an earlier folder
    // carry over.
    Close();
    values.clear();
    path = file;
    OpenedDatabase opened = OpenDatabase(path, kSchema, kReadAll);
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
      // The old file is out of the way, so this second try can create a new one. It is tried only
      // once: if the result is damaged again, the switch ends in the general warning below.
      opened = OpenDatabase(path, kSchema, kReadAll);
    }
    // `db` is set in one case only, a writable file whose rows were read; the others leave it
    // null, so later changes stay in memory.
    switch (opened.state) {
      case FileState::kWritable:
        if (ReadAll(opened.db)) {
          db = opened.db;
          return true;
        }
        // The message belongs to the connection, so it is copied into the line before the close.
        Warn("cannot read the settings file " + path + " (" + sqlite3_errmsg(opened.db) +
             "); playing from defaults and saving nothing over it");
        sqlite3_close(opened.db);
        return false;
      case FileState::kReadOnly: {
        // The values are copied into the map, so the connection can be closed at once.
        const bool read = ReadAll(opened.db);
        sqlite3_close(opened.db);
        Warn("the settings file " + path + " cannot be written (" + opened.cause + "); " +
             (read ? "its values are used, but progress cannot be saved"
                   : "it cannot be read either; playing from defaults"));
        return false;
      }
      case FileState::kLocked: {
        // A locked file may come without a connection, hence the null checks here and at the
        // close.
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

  // True when the change at hand is still to be written. A file deleted while the game runs is
  // made again from the values in memory (the change included) rather than written into a
  // journal that no file owns any more.
  bool ReadyToWrite() {
    // Without a database there is nothing to write to; with one whose file is still in place, the
    // caller writes its single change.
    if (!db || !DatabaseFileMoved(db)) return db != nullptr;
    Close();
    std::error_code ec;
    // The folder may have gone with the file. An error is not thrown but left in `ec`, and the
    // open below decides.
    fs::create_directories(fs::path(path).parent_path(), ec);
    RemoveOrphanJournal(path);
    const OpenedDatabase opened = OpenDatabase(path, kSchema, kReadAll);
    if (opened.state != FileState::kWritable) {
      if (opened.db) sqlite3_close(opened.db);
      Warn("the settings file " + path +
           " was removed while the game ran and cannot be made again (" + opened.cause +
           "); progress is kept only until the game quits");
      return false;
    }
    db = opened.db;
    // One transaction for the whole map: the new file gets all the values or none. The first
    // failure ends the loop and skips the COMMIT.
    bool written = ExecSql(db, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); written && it != values.end(); ++it)
      written = Write(it->first, it->second);
    written = written && ExecSql(db, "COMMIT");
    // Copied before the ROLLBACK, which would replace the connection's last error message.
    const std::string cause = written ? "" : sqlite3_errmsg(db);
    if (!written) ExecSql(db, "ROLLBACK");
    Warn("the settings file " + path + " was removed while the game ran; " +
         (written ? "made it again with every value"
                  : "made it again, but cannot write the values (" + cause + ")"));
    // False even after success: the map already held the change, so it went in with the rest and
    // the caller must not write it again.
    return false;
  }

  // The map takes the value first, so a failed write still leaves it readable for the session and
  // a rebuilt file includes it.
  void Store(const std::string& key, const Value& v) {
    values[key] = v;
    if (!ReadyToWrite()) return;
    LogWrite("begin " + Describe(key, v));
    if (Write(key, v)) {
      LogWrite("done");
    } else {
      LogWrite("failed");
      Warn("cannot write \"" + key + "\": " + sqlite3_errmsg(db));
    }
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

// Replaces an earlier log, which is closed first; if the new file cannot be opened, logging is
// off.
bool SettingsStore::LogWritesTo(const std::string& file) {
  if (impl_->writeLog) std::fclose(impl_->writeLog);
  impl_->writeLog = std::fopen(file.c_str(), "a");
  return impl_->writeLog != nullptr;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

// True for a key of any kind, so a getter of another kind can still return its default.
bool SettingsStore::HasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

void SettingsStore::SetInt(const std::string& key, int value) { impl_->Store(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { impl_->Store(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Store(key, value);
}

// The key leaves the map first, so a file rebuilt by ReadyToWrite is already without it.
void SettingsStore::DeleteKey(const std::string& key) {
  impl_->values.erase(key);
  if (!impl_->ReadyToWrite()) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(impl_->db, "DELETE FROM settings WHERE key = ?", -1, &st, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
  }
  // Finalizing a null statement does nothing, so this also covers a failed prepare.
  sqlite3_finalize(st);
}

void SettingsStore::DeleteAll() {
  impl_->values.clear();
  if (impl_->ReadyToWrite()) ExecSql(impl_->db, "DELETE FROM settings");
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
