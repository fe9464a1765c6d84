#include "engine/storage/event_outbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/storage/internal/sqlite_file.h"

namespace engine {
namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, params TEXT NOT NULL, time TEXT NOT NULL)";

void BindText(sqlite3_stmt* st, int column, const std::string& text) {
  sqlite3_bind_text(st, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return t ? t : "";
}
}  // namespace

struct EventOutbox::Impl {
  sqlite3* db = nullptr;

  ~Impl() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }
};

EventOutbox::EventOutbox() : impl_(std::make_unique<Impl>()) {}
EventOutbox::~EventOutbox() = default;

bool EventOutbox::Open(const std::string& path) {
  Close();
  impl_->db = OpenCheckedDatabase(path, kSchema);
  if (impl_->db) return true;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  // Not an outbox we can read: keep it for inspection and start a new one.
  const std::string aside = MoveDatabaseAside(path);
  Debug::Warn("storage", "the event outbox " + path + " was damaged; moved it to " + aside +
                             " and started a new one");
  impl_->db = OpenCheckedDatabase(path, kSchema);
  return impl_->db != nullptr;
}

bool EventOutbox::isOpen() const { return impl_->db != nullptr; }

void EventOutbox::Close() { impl_->Close(); }

bool EventOutbox::Append(const Event& event) {
  sqlite3_stmt* st = nullptr;
  if (!impl_->db ||
      sqlite3_prepare_v2(impl_->db, "INSERT INTO outbox(id, name, params, time) VALUES(?, ?, ?, ?)",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int64(st, 1, event.id);
  BindText(st, 2, event.name);
  BindText(st, 3, event.params);
  BindText(st, 4, event.time);
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

std::vector<EventOutbox::Event> EventOutbox::Oldest(int limit) const {
  std::vector<Event> events;
  sqlite3_stmt* st = nullptr;
  if (impl_->db &&
      sqlite3_prepare_v2(impl_->db, "SELECT id, name, params, time FROM outbox ORDER BY id LIMIT ?",
                         -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, limit);
    while (sqlite3_step(st) == SQLITE_ROW)
      events.push_back(
          {sqlite3_column_int64(st, 0), ColumnText(st, 1), ColumnText(st, 2), ColumnText(st, 3)});
  }
  sqlite3_finalize(st);
  return events;
}

bool EventOutbox::Remove(const std::vector<long long>& ids) {
  sqlite3* db = impl_->db;
  if (!db || !ExecSql(db, "BEGIN IMMEDIATE")) return false;
  sqlite3_stmt* st = nullptr;
  bool ok =
      sqlite3_prepare_v2(db, "DELETE FROM outbox WHERE id = ?", -1, &st, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < ids.size(); ++i) {
    sqlite3_bind_int64(st, 1, ids[i]);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (ok && ExecSql(db, "COMMIT")) return true;
  ExecSql(db, "ROLLBACK");
  return false;
}

int EventOutbox::Count() const {
  return impl_->db ? static_cast<int>(QueryInt(impl_->db, "SELECT COUNT(*) FROM outbox")) : 0;
}

long long EventOutbox::LastUsedId() const {
  sqlite3* db = impl_->db;
  return db ? std::max(QueryInt(db, "SELECT seq FROM sqlite_sequence WHERE name = 'outbox'"),
                       QueryInt(db, "SELECT MAX(id) FROM outbox"))
            : 0;
}

}  // namespace engine
