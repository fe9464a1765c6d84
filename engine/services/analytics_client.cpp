#include "engine/services/analytics_client.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/run_state.h"
#include "engine/services/internal/http_post.h"
#include "engine/storage/event_outbox.h"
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

Json EventJson(const EventOutbox::Event& e) {
  Json params = Json::parse(e.params, nullptr, false);
  if (!params.is_object()) params = Json::object();
  Json event = Json::object();
  event["id"] = e.id;
  event["event"] = e.name;
  event["params"] = std::move(params);
  event["time"] = e.time;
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

struct AnalyticsClient::Row {
  EventOutbox::Event event;
  bool inMemory = false;
};

struct AnalyticsClient::Impl {
  EventOutbox outbox;
  std::vector<Row> memory;  // events the outbox file could not take
  long long nextId = 1;
  bool warnedMemory = false;
  long long delivered = 0;     // events delivered since the client was made
  bool posting = false;        // a batch is on its way to the collector
  bool lastPostTaken = false;  // the collector took the last batch and the outbox let it go
  bool inPost = false;         // inside PostJson: an answer now is an answer at once
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // for answers that come late

  // The oldest `limit` events of the file and of memory, in order.
  std::vector<Row> Fetch(int limit) const {
    std::vector<Row> rows;
    for (EventOutbox::Event& e : outbox.Oldest(limit)) rows.push_back({std::move(e), false});
    rows.insert(rows.end(), memory.begin(), memory.end());
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.event.id < b.event.id; });
    if (rows.size() > static_cast<size_t>(limit)) rows.resize(static_cast<size_t>(limit));
    return rows;
  }
  // Removes delivered events, all or none from the file.
  bool Remove(const std::vector<Row>& rows) {
    std::vector<long long> inFile;
    for (const Row& r : rows)
      if (!r.inMemory) inFile.push_back(r.event.id);
    if (!inFile.empty() && !outbox.Remove(inFile)) return false;
    memory.erase(std::remove_if(memory.begin(), memory.end(),
                                [&](const Row& m) {
                                  return std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
                                    return r.inMemory && r.event.id == m.event.id;
                                  });
                                }),
                 memory.end());
    return true;
  }
  int Count() const { return outbox.Count() + static_cast<int>(memory.size()); }

  // The network time that flushes close together share (seconds): a wait more than the window
  // after the last one starts afresh.
  bool WindowOver() const {
    return std::chrono::steady_clock::now() - lastNetworkWait >
           std::chrono::duration<double>(kNetworkWindowSeconds);
  }
  double NetworkSecondsLeft() const {
    return WindowOver() ? kNetworkSeconds : kNetworkSeconds - networkSpent;
  }
  void SpendNetwork(double seconds) {
    networkSpent = (WindowOver() ? 0.0 : networkSpent) + seconds;
    lastNetworkWait = std::chrono::steady_clock::now();
  }
  double networkSpent = 0.0;
  std::chrono::steady_clock::time_point lastNetworkWait{};
};

AnalyticsClient::AnalyticsClient() : impl_(std::make_unique<Impl>()) {}
AnalyticsClient::~AnalyticsClient() = default;

AnalyticsClient& AnalyticsClient::Current() { return RunState<AnalyticsClient>(); }

bool AnalyticsClient::Open(const std::string& folder) {
  followsSettings_ = false;
  return OpenIn(folder);
}

bool AnalyticsClient::OpenIn(const std::string& folder) {
  Close();
  folder_ = folder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The outbox says in one line why it cannot be written, when it cannot.
  const bool opened = impl_->outbox.Open((fs::path(folder) / kDatabase).string());
  impl_->nextId =
      std::max(impl_->outbox.LastUsedId(), LastIdInFile((fs::path(folder) / kLinesFile).string())) +
      1;
  return opened;
}

bool AnalyticsClient::isOpen() const { return impl_->outbox.isOpen(); }

void AnalyticsClient::Close() {
  impl_->outbox.Close();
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
  row.event = {impl_->nextId++, name, ParamsText(params), UtcStamp()};
  if (impl_->outbox.Append(row.event)) return;
  if (isOpen())
    Debug::Warn("analytics", "cannot write the outbox; the event " + name +
                                 " is kept only until the game quits");
  row.inMemory = true;
  impl_->memory.push_back(std::move(row));
}

int AnalyticsClient::Pending() const { return impl_->Count(); }

int AnalyticsClient::Flush() {
  EnsureOpen();
  // Another copy of the game writes this data folder, and its event ids are the ones that count
  // there (in the lines file and at the collector): this copy's events stay in memory, as its
  // saves do.
  if (impl_->outbox.heldElsewhere()) return 0;
  // A batch on its way: its answer carries the flush on, and nothing goes out twice.
  if (impl_->posting) return 0;
  const std::string url = SettingsStore::Current().GetString(kUrlSetting);
  if (!url.empty() && !IsHttpUrl(url)) {
    Debug::Warn("analytics", std::string(kUrlSetting) +
                                 " must be an http:// or https:// URL; events stay in the outbox");
    return 0;
  }
  const std::string linesPath = folder_.empty() ? "" : (fs::path(folder_) / kLinesFile).string();
  if (url.empty() && linesPath.empty()) return 0;

  const long long deliveredBefore = impl_->delivered;
  for (;;) {
    std::vector<Row> batch = impl_->Fetch(kBatchSize);
    if (batch.empty()) break;
    if (!url.empty()) {
      if (!Post(url, std::move(batch))) break;
      continue;
    }
    const long long already = LastIdInFile(linesPath);
    std::string text = EndsWithNewline(linesPath) ? "" : "\n";
    for (const Row& r : batch)
      if (r.event.id > already) text += Dump(EventJson(r.event)) + "\n";
    FILE* out = std::fopen(linesPath.c_str(), "ab");
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                         std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    if (out) std::fclose(out);
    if (!written) {
      Debug::Warn("analytics", "cannot write " + linesPath + "; " + std::to_string(Pending()) +
                                   " events kept for the next flush");
      break;
    }
    if (!Delivered(batch)) break;
  }
  return static_cast<int>(impl_->delivered - deliveredBefore);
}

bool AnalyticsClient::Post(const std::string& url, std::vector<Row> batch) {
  const double secondsLeft = impl_->NetworkSecondsLeft();
  if (secondsLeft <= 0.0) {
    Debug::Warn("analytics", "the collector at " + UrlOrigin(url) +
                                 " had all the time the network may hold the game; " +
                                 std::to_string(Pending()) + " events kept for the next flush");
    return false;
  }
  Json body = Json::object();
  body["events"] = Json::array();
  for (const Row& r : batch) body["events"].push_back(EventJson(r.event));
  impl_->posting = true;
  impl_->lastPostTaken = false;
  impl_->inPost = true;
  const auto started = std::chrono::steady_clock::now();
  std::weak_ptr<bool> alive = impl_->alive;
  PostJson(
      url, Dump(body), static_cast<long>(std::ceil(secondsLeft * 1000.0)),
      [this, alive, url, batch, started](const PostAnswer& answer) {
        if (alive.expired()) return;  // the client went while the POST was on its way
        impl_->posting = false;
        // Only an answer waited for held the game; one that came later did not.
        if (impl_->inPost)
          impl_->SpendNetwork(
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (answer.status < 200 || answer.status > 299) {
          Debug::Warn("analytics", "the collector at " + UrlOrigin(url) +
                                       (answer.status ? " answered " + std::to_string(answer.status)
                                                      : " did not answer (" + answer.error + ")") +
                                       "; " + std::to_string(Pending()) +
                                       " events kept for the next flush");
          return;
        }
        impl_->lastPostTaken = Delivered(batch);
        // An answer that came later goes on with the rest of the outbox.
        if (!impl_->inPost && impl_->lastPostTaken) Flush();
      });
  impl_->inPost = false;
  return !impl_->posting && impl_->lastPostTaken;
}

bool AnalyticsClient::Delivered(const std::vector<Row>& batch) {
  if (!impl_->Remove(batch)) {
    Debug::Warn("analytics", "cannot update the outbox after delivering events");
    return false;
  }
  impl_->delivered += static_cast<long long>(batch.size());
  return true;
}

}  // namespace engine
