#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A parameter of an analytics event; it keeps its type on the way out (an int stays an
/// integer in JSON).
using AnalyticsValue = std::variant<int, double, std::string>;
/// An event's parameters by name.
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

/// The analytics client. Reported events go to an outbox table (SQLite, `analytics.db` in the
/// data folder) at once, so none is lost when the game stops; Flush hands them to the sink and
/// removes each only once it was delivered, so none is delivered twice. The sink is the HTTP
/// collector named by the stored setting "analytics.url" (http:// or https://; a JSON batch
/// {"events": [...]} per POST, kept until it answers 2xx), else the file `analytics.jsonl` in
/// the data folder, one object a line: {"id": n, "event": name, "params": {...}, "time": "..."}.
class AnalyticsClient {
 public:
  AnalyticsClient();
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  /// Opens (or creates) `folder`/analytics.db. A file that is not an outbox is moved aside
  /// with a time stamp (said in one log line) and a new one made. False when the folder cannot
  /// be written; events are then kept in memory only.
  bool Open(const std::string& folder);
  bool isOpen() const;
  void Close();
  const std::string& folder() const { return folder_; }

  /// Puts an event in the outbox. Until Open is called the outbox lives in the stored settings'
  /// folder (following it when it changes); without one the event is kept in memory.
  void Report(const std::string& name, const AnalyticsParams& params = {});
  /// Delivers the outbox now; returns how many events were delivered. Events the sink did not
  /// take stay for the next flush. Flushes close together (the game's two at quit) wait for the
  /// collector kNetworkSeconds at most in all: what was not delivered by then stays. Where the
  /// collector answers later (the browser), this starts the first POST and returns 0; each answer
  /// removes its batch and sends the next, and a flush asked for while one is on its way does
  /// nothing.
  int Flush();
  /// Events waiting in the outbox.
  int Pending() const;
  /// Events per POST.
  static constexpr int kBatchSize = 100;
  /// The most that flushes wait for the collector, in all, while each comes within
  /// kNetworkWindowSeconds of the last wait.
  static constexpr double kNetworkSeconds = 2.0;
  static constexpr double kNetworkWindowSeconds = 30.0;

  /// The client the game uses (opened by the services module in the data folder).
  static AnalyticsClient& Current();

  struct Impl;
  /// An event of the outbox with where it is kept.
  struct Row;

 private:
  bool EnsureOpen();
  /// POSTs a batch; true when it was taken at once and the flush may go on.
  bool Post(const std::string& url, std::vector<Row> batch);
  /// Removes a delivered batch from the outbox; false when it could not.
  bool Delivered(const std::vector<Row>& batch);
  bool OpenIn(const std::string& folder);
  std::unique_ptr<Impl> impl_;
  std::string folder_;
  bool followsSettings_ = true;  // opened by default in the stored settings' folder
};

}  // namespace engine
