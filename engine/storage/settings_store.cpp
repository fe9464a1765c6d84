#include "engine/storage/settings_store.h"

#include <sqlite3.h>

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
enum Kind { kInt = 0, kFloat = 1, kText = 2 };
using Value = std::variant<int, float, std::string>;
}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  // Every value is also kept in memory: reads never touch the file, and a store that could not
  // be opened still works for the session.
  std::map<std::string, Value> values;

  ~Impl() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }
  bool Write(const std::string& key, const Value& v) {
    if (!db) return false;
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
  bool ReadAll() {
    values.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr) !=
        SQLITE_OK)
      return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const int kind = sqlite3_column_int(st, 1);
      if (!k) continue;
      if (kind == kInt) {
        values[k] = sqlite3_column_int(st, 2);
      } else if (kind == kFloat) {
        values[k] = static_cast<float>(sqlite3_column_double(st, 2));
      } else {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        values[k] = std::string(t ? t : "");
      }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }
  bool OpenFile(const std::string& path) {
    Close();
    db = OpenCheckedDatabase(path,
                             "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, "
                             "kind INTEGER NOT NULL, value)");
    if (db && !ReadAll()) Close();
    return db != nullptr;
  }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() = default;

bool SettingsStore::Open(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  path_ = (fs::path(folder) / "settings.db").string();
  if (impl_->OpenFile(path_)) return true;
  if (!fs::exists(path_)) {
    Debug::Warn("storage", "cannot write settings in " + folder +
                               "; progress is kept only until the game quits");
    return false;
  }
  // Not a settings database we can read: keep it for inspection, start again from defaults.
  const std::string aside = MoveDatabaseAside(path_);
  Debug::Warn("storage", "the settings file " + path_ + " was damaged; moved it to " + aside +
                             " and started from defaults");
  if (impl_->OpenFile(path_)) return true;
  Debug::Warn("storage", "cannot create " + path_ + "; progress is kept only until the game quits");
  return false;
}

bool SettingsStore::isOpen() const { return impl_->db != nullptr; }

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

bool SettingsStore::HasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

namespace {
void WriteOrWarn(SettingsStore::Impl& impl, const std::string& key, const Value& v) {
  impl.values[key] = v;
  if (impl.db && !impl.Write(key, v))
    Debug::Warn("storage", "cannot write \"" + key + "\": " + sqlite3_errmsg(impl.db));
}
}  // namespace

void SettingsStore::SetInt(const std::string& key, int value) { WriteOrWarn(*impl_, key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) {
  WriteOrWarn(*impl_, key, value);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  WriteOrWarn(*impl_, key, value);
}

void SettingsStore::DeleteKey(const std::string& key) {
  impl_->values.erase(key);
  if (!impl_->db) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(impl_->db, "DELETE FROM settings WHERE key = ?", -1, &st, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
}

void SettingsStore::DeleteAll() {
  impl_->values.clear();
  if (impl_->db) ExecSql(impl_->db, "DELETE FROM settings");
}

SettingsStore& SettingsStore::Current() { return RunState<SettingsStore>(); }

std::string SettingsStore::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "overheat").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local/share/overheat").string();
  return "overheat-data";
}

}  // namespace engine
