#include "engine/services/analytics_client.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/debug.h"
#include "engine/services/http_post.h"
#include "engine/storage/settings_store.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {
constexpr const char* kDatabase = "analytics.db";
constexpr const char* kLinesFile = "analytics.jsonl";
constexpr const char* kUrlSetting = "analytics.url";
// How far back from its end the lines file is read to find the last event it holds.
constexpr std::streamoff kTailBytes = 64 * 1024;

struct Row {
  long long id = 0;
  std::string name;
  std::string params;  // JSON object text
  std::string time;
  bool inMemory = false;
};

std::string UtcStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const time_t secs = system_clock::to_time_t(now);
  const long ms =
      static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  struct tm utc {};
  gmtime_r(&secs, &utc);
  char buffer[40];
  const size_t n = strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03ldZ", ms);
  return buffer;
}

std::string ParamsText(const AnalyticsParams& params) {
  Json object = Json::object();
  for (const auto& [key, value] : params) {
    if (const int* i = std::get_if<int>(&value))
      object[key] = *i;
    else if (const double* d = std::get_if<double>(&value))
      object[key] = *d;
    else
      object[key] = std::get<std::string>(value);
  }
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json EventJson(const Row& row) {
  Json params = Json::parse(row.params, nullptr, false);
  if (!params.is_object()) params = Json::object();
  Json event = Json::object();
  event["id"] = row.id;
  event["event"] = row.name;
  event["params"] = std::move(params);
  event["time"] = row.time;
  return event;
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The id of the last whole event line in the lines file (0 when there is none). Events up to
// it were delivered, even when the outbox did not hear of it (a stop between the two writes).
long long LastIdInFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return 0;
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - kTailBytes);
  in.seekg(from);
  std::string tail(static_cast<size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  size_t end = tail.size();
  while (end > 0) {
    const size_t start = tail.rfind('\n', end - 1);
    const size_t begin = start == std::string::npos ? 0 : start + 1;
    if (begin == 0 && from > 0) break;  // a line cut by the tail window
    const Json line = Json::parse(tail.substr(begin, end - begin), nullptr, false);
    if (line.is_object() && line.contains("id") && line["id"].is_number_integer())
      return line["id"].get<long long>();
    if (start == std::string::npos) break;
    end = start;
  }
  return 0;
}

bool EndsWithNewline(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() <= 0) return true;
  in.seekg(-1, std::ios::end);
  return in.get() == '\n';
}
}  // namespace

struct AnalyticsClient::Impl {
  sqlite3* db = nullptr;
  std::vector<Row> memory;  // events the outbox file could not take
  long long nextId = 1;
  bool warnedMemory = false;

  ~Impl() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }
  bool Exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
  }
  long long QueryInt(const char* sql) {
    sqlite3_stmt* st = nullptr;
    long long v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  }
  bool OpenFile(const std::string& path) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      Close();
      return false;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    bool healthy = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                   sqlite3_step(st) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    healthy = healthy && Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
              Exec(
                  "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "name TEXT NOT NULL, params TEXT NOT NULL, time TEXT NOT NULL)");
    if (!healthy) Close();
    return healthy;
  }
  long long LastUsedId() {
    return db ? std::max(QueryInt("SELECT seq FROM sqlite_sequence WHERE name = 'outbox'"),
                         QueryInt("SELECT MAX(id) FROM outbox"))
              : 0;
  }
  bool Insert(const Row& row) {
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO outbox(id, name, params, time) VALUES(?, ?, ?, ?)", -1,
                           &st, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_int64(st, 1, row.id);
    sqlite3_bind_text(st, 2, row.name.c_str(), static_cast<int>(row.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, row.params.c_str(), static_cast<int>(row.params.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, row.time.c_str(), static_cast<int>(row.time.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }
  // The oldest `limit` events, in order.
  std::vector<Row> Fetch(int limit) {
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    if (db &&
        sqlite3_prepare_v2(db, "SELECT id, name, params, time FROM outbox ORDER BY id LIMIT ?", -1,
                           &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, limit);
      while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        r.id = sqlite3_column_int64(st, 0);
        auto text = [&](int c) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          return std::string(t ? t : "");
        };
        r.name = text(1);
        r.params = text(2);
        r.time = text(3);
        rows.push_back(std::move(r));
      }
    }
    sqlite3_finalize(st);
    rows.insert(rows.end(), memory.begin(), memory.end());
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    if (rows.size() > static_cast<size_t>(limit)) rows.resize(static_cast<size_t>(limit));
    return rows;
  }
  // Removes delivered events, all or none from the file.
  bool Remove(const std::vector<Row>& rows) {
    if (db) {
      if (!Exec("BEGIN IMMEDIATE")) return false;
      sqlite3_stmt* st = nullptr;
      bool ok =
          sqlite3_prepare_v2(db, "DELETE FROM outbox WHERE id = ?", -1, &st, nullptr) == SQLITE_OK;
      for (const Row& r : rows) {
        if (!ok) break;
        if (r.inMemory) continue;
        sqlite3_bind_int64(st, 1, r.id);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      if (!ok || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        return false;
      }
    }
    memory.erase(std::remove_if(memory.begin(), memory.end(),
                                [&](const Row& m) {
                                  return std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
                                    return r.inMemory && r.id == m.id;
                                  });
                                }),
                 memory.end());
    return true;
  }
  int Count() {
    return static_cast<int>((db ? QueryInt("SELECT COUNT(*) FROM outbox") : 0) +
                            static_cast<long long>(memory.size()));
  }
};

AnalyticsClient::AnalyticsClient() : impl_(std::make_unique<Impl>()) {}
AnalyticsClient::~AnalyticsClient() = default;

AnalyticsClient& AnalyticsClient::Current() {
  static AnalyticsClient client;
  return client;
}

bool AnalyticsClient::Open(const std::string& folder) {
  followsSettings_ = false;
  return OpenIn(folder);
}

bool AnalyticsClient::OpenIn(const std::string& folder) {
  Close();
  folder_ = folder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = (fs::path(folder) / kDatabase).string();
  bool opened = impl_->OpenFile(path);
  if (!opened && fs::exists(path)) {
    // Not an outbox we can read: keep it for inspection and start a new one.
    char stamp[32];
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string aside = path + ".corrupt-" + stamp;
    fs::rename(path, aside, ec);
    fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    Debug::Warn("analytics", "the outbox " + path + " was damaged; moved it to " + aside +
                                 " and started a new one");
    opened = impl_->OpenFile(path);
  }
  if (!opened)
    Debug::Warn("analytics", "cannot write the outbox in " + folder +
                                 "; events are kept only until the game quits");
  impl_->nextId =
      std::max(impl_->LastUsedId(), LastIdInFile((fs::path(folder) / kLinesFile).string())) + 1;
  return opened;
}

bool AnalyticsClient::isOpen() const { return impl_->db != nullptr; }

void AnalyticsClient::Close() {
  impl_->Close();
  folder_.clear();
}

bool AnalyticsClient::EnsureOpen() {
  SettingsStore& settings = SettingsStore::Current();
  const std::string settingsFolder =
      settings.isOpen() ? fs::path(settings.path()).parent_path().string() : "";
  // Opened by default: follow the stored settings' folder (a test or a new data folder).
  if (followsSettings_ && !settingsFolder.empty() && settingsFolder != folder_)
    return OpenIn(settingsFolder);
  if (isOpen() || !folder_.empty()) return isOpen();
  if (!settingsFolder.empty()) return OpenIn(settingsFolder);
  if (!impl_->warnedMemory) {
    impl_->warnedMemory = true;
    Debug::Warn("analytics", "no data folder; events are kept only until the game quits");
  }
  return false;
}

void AnalyticsClient::Report(const std::string& name, const AnalyticsParams& params) {
  EnsureOpen();
  Row row;
  row.id = impl_->nextId++;
  row.name = name;
  row.params = ParamsText(params);
  row.time = UtcStamp();
  if (impl_->Insert(row)) return;
  if (isOpen())
    Debug::Warn("analytics", "cannot write the outbox; the event " + name +
                                 " is kept only until the game quits");
  row.inMemory = true;
  impl_->memory.push_back(std::move(row));
}

int AnalyticsClient::Pending() const { return impl_->Count(); }

int AnalyticsClient::Flush() {
  EnsureOpen();
  const std::string url = SettingsStore::Current().GetString(kUrlSetting);
  if (!url.empty() && !IsHttpUrl(url)) {
    Debug::Warn("analytics", std::string(kUrlSetting) +
                                 " must be an http:// or https:// URL; events stay in the outbox");
    return 0;
  }
  const std::string linesPath = folder_.empty() ? "" : (fs::path(folder_) / kLinesFile).string();
  if (url.empty() && linesPath.empty()) return 0;

  int delivered = 0;
  for (;;) {
    std::vector<Row> batch = impl_->Fetch(kBatchSize);
    if (batch.empty()) break;
    if (!url.empty()) {
      Json body = Json::object();
      body["events"] = Json::array();
      for (const Row& r : batch) body["events"].push_back(EventJson(r));
      std::string error;
      const int status = PostJson(url, Dump(body), error);
      if (status < 200 || status > 299) {
        Debug::Warn("analytics", "the collector at " + UrlOrigin(url) +
                                     (status ? " answered " + std::to_string(status)
                                             : " did not answer (" + error + ")") +
                                     "; " + std::to_string(Pending()) +
                                     " events kept for the next flush");
        break;
      }
    } else {
      const long long already = LastIdInFile(linesPath);
      std::string text = EndsWithNewline(linesPath) ? "" : "\n";
      for (const Row& r : batch)
        if (r.id > already) text += Dump(EventJson(r)) + "\n";
      FILE* out = std::fopen(linesPath.c_str(), "ab");
      const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                           std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
      if (out) std::fclose(out);
      if (!written) {
        Debug::Warn("analytics", "cannot write " + linesPath + "; " + std::to_string(Pending()) +
                                     " events kept for the next flush");
        break;
      }
    }
    if (!impl_->Remove(batch)) {
      Debug::Warn("analytics", "cannot update the outbox after delivering events");
      break;
    }
    delivered += static_cast<int>(batch.size());
  }
  return delivered;
}

}  // namespace engine
