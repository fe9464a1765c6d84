/*
 * Follows analytics events from Report, through an outbox kept in the data folder, to their
 * delivery by Flush, either into a lines file or as HTTP POSTs to a collector. Two small socket
 * servers act as collectors, each on its own thread: one answers with chosen statuses and keeps
 * what it received, the other never answers. A test picks a collector by storing its address under
 * analytics.url, which takes effect even on a client already open. Delivered events leave the
 * outbox, and refused or unanswered ones stay pending for a later flush or start.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/services/analytics_client.h"
#include "engine/services/services_module.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/settings_store.h"
#include "tests/engine/storage/storage_fixture.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// Reads a file with one JSON document on each line. A missing file gives an empty list, while a
// damaged line makes the parser throw, which fails the test.
std::vector<Json> ReadLines(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(Json::parse(line));
  return lines;
}

// A collector on 127.0.0.1 at a port of the system's choosing: answers the POSTs with
// `statuses` in turn (the last one from then on) and keeps the bodies. It serves at most
// `maxRequests` requests and stops by itself after a few seconds.
class Collector {
 public:
  explicit Collector(int status, int maxRequests = 8)
      : Collector(std::vector<int>{status}, maxRequests) {}
  // If the socket cannot be set up the port stays 0 and no thread is started. The thread begins in
  // the constructor's body, when all members already exist, and only after the port is known.
  Collector(std::vector<int> statuses, int maxRequests) : statuses_(std::move(statuses)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so parallel test runs do not collide; getsockname
    // reads the choice back below.
    addr.sin_port = 0;
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
      return;
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, maxRequests] { Serve(maxRequests); });
  }
  // The thread is joined before the socket is closed, because Serve still polls it. An idle thread
  // sees the flag within one wait of 50 ms.
  ~Collector() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  int port() const { return port_; }
  // Returns a copy made under the lock, since the server thread may add a request while the test
  // reads.
  std::vector<std::string> bodies() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bodies_;
  }
  std::vector<std::string> heads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return heads_;
  }

 private:
  void Serve(int maxRequests) {
    // Each turn counts as a wait, whether or not a request came, so an idle server ends after 100
    // waits of 50 ms, about 5 seconds. With maxRequests 0 it serves nothing and ends at once.
    for (int served = 0, waits = 0; served < maxRequests && !stop_ && waits < 100; ++waits) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
      ::close(client);
      ++served;
    }
  }
  void Handle(int client) {
    std::string request;
    char buffer[4096];
    // The largest value stands for a length not yet known; no request reaches it, so reading goes
    // on until the headers are complete.
    size_t expected = std::string::npos;
    for (int reads = 0; reads < 1000; ++reads) {
      pollfd p{client, POLLIN, 0};
      // A client that stops sending is given up after 2 seconds, and what has arrived by then is
      // still recorded and answered.
      if (::poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
      const size_t headEnd = request.find("\r\n\r\n");
      if (headEnd != std::string::npos && expected == std::string::npos) {
        // TCP may deliver a request in pieces, so its full size is worked out from the headers.
        // The number starts 16 characters on, after the name, colon and space; without this header
        // the body counts as empty.
        const size_t at = request.find("Content-Length: ");
        const size_t length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
        // The 4 is the blank line's length: headers ending at 100 with a body of 50 make a request
        // of 154 bytes.
        expected = headEnd + 4 + length;
      }
      if (request.size() >= expected) break;
    }
    const size_t headEnd = request.find("\r\n\r\n");
    int status;
    {
      // The request is recorded before the reply is sent, so a test that reads the bodies after
      // Flush got its answer is sure to find it.
      std::lock_guard<std::mutex> lock(mutex_);
      // The number of requests so far is this one's index, so it must be read before the push
      // below. With {200, 503, 200} the second request gets 503, and a fourth would get min(3, 2),
      // the last 200 again.
      status = statuses_[std::min(heads_.size(), statuses_.size() - 1)];
      heads_.push_back(request.substr(0, headEnd));
      bodies_.push_back(headEnd == std::string::npos ? "" : request.substr(headEnd + 4));
    }
    // The empty length and the close tell the client that the reply is complete and that its next
    // batch needs a new connection, as Serve handles one request on each.
    const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                              " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  std::vector<int> statuses_;
  int fd_ = -1;
  int port_ = 0;
  // Set by the destroying thread and read by the server thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Guards the two lists below, which grow together: the same index in both is the same request.
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::vector<std::string> heads_;
};

// A collector on 127.0.0.1 that accepts connections, reads what comes and never answers; it
// keeps each connection open until it is destroyed (or 20 s at most).
class SilentCollector {
 public:
  SilentCollector() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
      return;
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // As in Collector, the thread starts last, and a failed setup leaves the port at 0 with no
    // thread to join.
    thread_ = std::thread([this] { Serve(); });
  }
  ~SilentCollector() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  // Counts accepted connections, which lets a test tell whether a client tried again.
  int connections() const { return connections_; }

 private:
  void Serve() {
    std::vector<int> clients;
    char buffer[4096];
    for (int waits = 0; !stop_ && waits < 400; ++waits) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0) {
          clients.push_back(client);
          ++connections_;
        }
      }
      // Takes whatever has arrived without blocking, so one quiet client cannot hold up the loop
      // or delay the stop.
      for (const int client : clients) ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
    }
    // The connections are closed only at the end. Closing one earlier would give the client an
    // error at once instead of the silence it is meant to wait through.
    for (const int client : clients) ::close(client);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // Only names the folder and does not create it; tests that open a client on it directly rely on
  // Open to do so.
  void SetUp() override { folder = world.tempDir() + "/data"; }
  std::string lines() const { return folder + "/analytics.jsonl"; }

  TestWorld world;
  std::string folder;
};

TEST_F(AnalyticsTest, ParametersKeepTheirTypesInTheJson) {
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  client.Report("level_finish", {{"level", 3}, {"result", "lose"}, {"ratio", 0.5}});
  client.Report("level_start", {{"level", 1}});
  // Flush returns how many events it delivered, which the other tests use to tell success from a
  // refused or skipped delivery.
  EXPECT_EQ(client.Flush(), 2);

  const auto events = ReadLines(lines());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_finish");
  EXPECT_TRUE(events[0]["params"]["level"].is_number_integer());
  EXPECT_EQ(events[0]["params"]["level"], 3);
  EXPECT_EQ(events[0]["params"]["result"], "lose");
  EXPECT_TRUE(events[0]["params"]["ratio"].is_number_float());
  EXPECT_TRUE(events[0]["time"].is_string());
  EXPECT_EQ(events[1]["event"], "level_start");
  EXPECT_EQ(events[1]["params"], Json({{"level", 1}}));
  // Ids grow in the order of the reports.
  EXPECT_LT(events[0]["id"].get<long long>(), events[1]["id"].get<long long>());
}

TEST_F(AnalyticsTest, TheOutboxSurvivesARestartAndDeliversOnce) {
  {
    AnalyticsClient before;
    ASSERT_TRUE(before.Open(folder));
    before.Report("level_start", {{"level", 1}});
    before.Report("level_finish", {{"level", 1}, {"result", "win"}});
    EXPECT_EQ(before.Pending(), 2);
  }  // the game stops without a flush
  // Reporting alone fills the outbox; the lines file comes into being only with a flush.
  EXPECT_FALSE(fs::exists(lines()));

  AnalyticsClient after;
  ASSERT_TRUE(after.Open(folder));
  EXPECT_EQ(after.Pending(), 2);
  after.Report("level_start", {{"level", 2}});
  EXPECT_EQ(after.Flush(), 3);
  EXPECT_EQ(after.Pending(), 0);
  // Delivered events are gone from the outbox, so a second flush, or one by a freshly opened
  // client as below, has nothing to send.
  EXPECT_EQ(after.Flush(), 0);

  AnalyticsClient third;
  ASSERT_TRUE(third.Open(folder));
  EXPECT_EQ(third.Flush(), 0);
  const auto events = ReadLines(lines());
  // The two events of the first run come before the one of the second, and none is written twice.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2]["params"]["level"], 2);
}

TEST_F(AnalyticsTest, EventsWrittenOutBeforeAStopAreNotDeliveredAgain) {
  // A stop between appending the lines and clearing the outbox: the lines file already holds
  // the events that the outbox still lists.
  {
    AnalyticsClient client;
    ASSERT_TRUE(client.Open(folder));
    client.Report("level_start", {{"level", 1}});
    client.Report("level_start", {{"level", 2}});
  }
  // Copied after the client has closed, with both events in it and none delivered. Putting it back
  // later recreates the outbox as it was before the flush.
  fs::copy_file(folder + "/analytics.db", world.tempDir() + "/outbox-copy.db");
  {
    AnalyticsClient client;
    ASSERT_TRUE(client.Open(folder));
    EXPECT_EQ(client.Flush(), 2);
  }
  // These are SQLite's side files for the newer database. Left in place, they could be applied to
  // the older copy that takes its name.
  fs::remove(folder + "/analytics.db-wal");
  fs::remove(folder + "/analytics.db-shm");
  fs::copy_file(world.tempDir() + "/outbox-copy.db", folder + "/analytics.db",
                fs::copy_options::overwrite_existing);
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  // The restored outbox lists both events as waiting although the file already holds them. The
  // flush must drop them unwritten, so that the file ends with 3 lines and not 5.
  EXPECT_EQ(client.Pending(), 2);
  client.Report("level_start", {{"level", 3}});
  client.Flush();
  EXPECT_EQ(client.Pending(), 0);
  const auto events = ReadLines(lines());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2]["params"]["level"], 3);
}

TEST_F(AnalyticsTest, ACollectorOnTheLoopbackReceivesTheBatch) {
  Collector collector(200);
  ASSERT_NE(collector.port(), 0);
  SettingsStore::Current().SetString("analytics.url", collector.url());
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  client.Report("level_start", {{"level", 4}});
  client.Report("level_finish", {{"level", 4}, {"result", "win"}});
  EXPECT_EQ(client.Flush(), 2);
  EXPECT_EQ(client.Pending(), 0);

  const auto bodies = collector.bodies();
  // Both events travel in a single request, as they fit in one batch.
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NE(collector.heads()[0].find("POST /collect"), std::string::npos);
  EXPECT_NE(collector.heads()[0].find("application/json"), std::string::npos);
  const Json batch = Json::parse(bodies[0]);
  ASSERT_EQ(batch["events"].size(), 2u);
  EXPECT_EQ(batch["events"][0]["event"], "level_start");
  EXPECT_TRUE(batch["events"][0]["params"]["level"].is_number_integer());
  EXPECT_EQ(batch["events"][1]["params"]["result"], "win");
  // With a collector set, events go to it instead of the lines file, not to both.
  EXPECT_FALSE(fs::exists(lines()));
}

TEST_F(AnalyticsTest, AFullOutboxGoesOutInBatchesInOrder) {
  Collector collector(200);
  SettingsStore::Current().SetString("analytics.url", collector.url());
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  // Two full batches and a rest of 50, so three requests are expected, well within the 8 that the
  // collector serves.
  const int events = AnalyticsClient::kBatchSize * 2 + 50;
  for (int i = 0; i < events; ++i) client.Report("level_start", {{"level", i}});
  EXPECT_EQ(client.Flush(), events);
  EXPECT_EQ(client.Pending(), 0);
  const auto bodies = collector.bodies();
  ASSERT_EQ(bodies.size(), 3u);
  int next = 0;
  for (const std::string& body : bodies) {
    const Json batch = Json::parse(body);
    // The counter runs on across the batches, so a lost, repeated or swapped event shows up as a
    // wrong level.
    for (const Json& event : batch["events"]) EXPECT_EQ(event["params"]["level"], next++);
  }
  EXPECT_EQ(next, events);
}

TEST_F(AnalyticsTest, ABatchRefusedMidFlushIsSentAgainButTheTakenOnesAreNot) {
  // The full batch is taken, the rest of 10 is refused, and the next flush finds the collector
  // willing again.
  Collector collector({200, 503, 200}, 8);
  SettingsStore::Current().SetString("analytics.url", collector.url());
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  const int events = AnalyticsClient::kBatchSize + 10;
  for (int i = 0; i < events; ++i) client.Report("level_start", {{"level", i}});
  // The flush stops at the refusal and reports only what was accepted. The first batch has already
  // left the outbox, so it cannot be sent twice.
  EXPECT_EQ(client.Flush(), AnalyticsClient::kBatchSize);
  EXPECT_EQ(client.Pending(), 10);
  EXPECT_EQ(client.Flush(), 10);
  const auto bodies = collector.bodies();
  ASSERT_EQ(bodies.size(), 3u);
  const Json refused = Json::parse(bodies[1]), resent = Json::parse(bodies[2]);
  EXPECT_EQ(refused, resent) << "the refused batch is sent again as it was";
  ASSERT_EQ(resent["events"].size(), 10u);
  // Levels count from 0, so the first event after a full batch carries the batch size as its
  // level.
  EXPECT_EQ(resent["events"][0]["params"]["level"], AnalyticsClient::kBatchSize);
}

TEST_F(AnalyticsTest, ACollectorThatFailsKeepsTheEventsForTheNextFlush) {
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  client.Report("level_start", {{"level", 5}});
  {
    Collector failing(500);
    SettingsStore::Current().SetString("analytics.url", failing.url());
    EXPECT_EQ(client.Flush(), 0);
    // One request and no more: a failed batch is not tried again within the same flush.
    EXPECT_EQ(failing.bodies().size(), 1u);
  }
  EXPECT_EQ(client.Pending(), 1);

  // Nothing listens on a port that was just freed.
  int freedPort;
  {
    // Serves no requests and is there only to obtain a port number. Leaving the scope closes its
    // socket, so a later connection to that port finds no listener.
    Collector gone(200, 0);
    freedPort = gone.port();
  }
  SettingsStore::Current().SetString("analytics.url",
                                     "http://127.0.0.1:" + std::to_string(freedPort) + "/");
  // Clears the log so that the message looked for below can only come from the coming flush.
  Debug::ClearCaptured();
  EXPECT_EQ(client.Flush(), 0);
  EXPECT_EQ(client.Pending(), 1);
  bool said = false;
  for (const std::string& line : Debug::Captured())
    said = said || line.find("did not answer") != std::string::npos;
  EXPECT_TRUE(said);

  Collector working(200);
  SettingsStore::Current().SetString("analytics.url", working.url());
  // The event has outlived two failed flushes on the same client and is now delivered with its
  // content unchanged.
  EXPECT_EQ(client.Flush(), 1);
  ASSERT_EQ(working.bodies().size(), 1u);
  EXPECT_EQ(Json::parse(working.bodies()[0])["events"][0]["params"]["level"], 5);
}

TEST_F(AnalyticsTest, OnlyHttpCollectorsAreUsed) {
  AnalyticsClient client;
  ASSERT_TRUE(client.Open(folder));
  client.Report("level_start", {{"level", 1}});
  // Covers other schemes, an http address without a host and an address without a scheme.
  for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "http://",
                                "127.0.0.1:80/collect"}) {
    SettingsStore::Current().SetString("analytics.url", url);
    EXPECT_EQ(client.Flush(), 0) << url;
    EXPECT_EQ(client.Pending(), 1) << url;
  }
  // An unusable address does not fall back to the lines file; the event simply stays pending.
  EXPECT_FALSE(fs::exists(lines()));
}

TEST_F(AnalyticsTest, ADamagedOutboxIsMovedAsideAndANewOneStarts) {
  fs::create_directories(folder);
  // Plain text under the database's name, so opening it as an outbox must fail.
  std::ofstream(folder + "/analytics.db") << "this is not a database, just some words";
  AnalyticsClient client;
  Debug::ClearCaptured();
  ASSERT_TRUE(client.Open(folder));
  bool aside = false;
  // Finding the prefix at position 0 means the name starts with it; what follows it is left open.
  // The damaged file is kept under that name and not deleted.
  for (const auto& entry : fs::directory_iterator(folder))
    aside = aside || entry.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0;
  EXPECT_TRUE(aside);
  client.Report("level_start", {{"level", 1}});
  EXPECT_EQ(client.Flush(), 1);
}

TEST_F(AnalyticsTest, AnOutboxThatCannotBeWrittenKeepsEventsInMemory) {
  const std::string notAFolder = world.tempDir() + "/plain-file";
  std::ofstream(notAFolder) << "x";
  AnalyticsClient client;
  // A plain file stands where the folder should be, so nothing can be stored beneath it. Open says
  // so, yet the client goes on accepting reports.
  EXPECT_FALSE(client.Open(notAFolder));
  client.Report("level_start", {{"level", 1}});
  EXPECT_EQ(client.Pending(), 1);
  // With no collector set the events would go to a lines file, which cannot exist here either, so
  // nothing is delivered and nothing is lost.
  EXPECT_EQ(client.Flush(), 0);
  EXPECT_EQ(client.Pending(), 1);
  // A collector still takes them.
  Collector collector(204);
  SettingsStore::Current().SetString("analytics.url", collector.url());
  // A 204 counts as accepted just as a 200 does, and events held only in memory are sent like
  // stored ones.
  EXPECT_EQ(client.Flush(), 1);
  EXPECT_EQ(client.Pending(), 0);
}

// A second copy of the game on the same data folder: the first copy's ids are the ones written
// there and sent, so the second copy's events neither reach the lines file nor the collector.
TEST_F(AnalyticsTest, ASecondCopyOnTheFolderDeliversNothingOfItsOwn) {
  // Not the folder of the test's own stored settings, which this program holds.
  const std::string shared = world.tempDir() + "/shared";
  fs::create_directories(shared);
  DataFolderLock lock;  // the first copy's, in its own process
  // The claim is made in the other process, so the client below finds the folder taken.
  AnotherCopy first([&] { return lock.Claim(shared) ? 0 : 3; });
  ASSERT_TRUE(first.ready());
  {
    AnalyticsClient client;
    // Open fails here as it does for an unusable folder, but the consequence differs: there a
    // collector may still receive the events, while here both ways of delivery stay shut.
    EXPECT_FALSE(client.Open(shared));
    client.Report("level_start", {{"level", 1}});
    EXPECT_EQ(client.Flush(), 0);
    Collector collector(204);
    SettingsStore::Current().SetString("analytics.url", collector.url());
    EXPECT_EQ(client.Flush(), 0);
    // The collector is running and would accept a request, so an empty list means that none was
    // sent.
    EXPECT_TRUE(collector.bodies().empty());
    EXPECT_EQ(client.Pending(), 1) << "kept until this copy quits";
  }
  EXPECT_FALSE(fs::exists(shared + "/analytics.jsonl"));
  EXPECT_TRUE(first.Release());
}

TEST_F(AnalyticsTest, TheServicesModuleFlushesWhenTheGameStops) {
  auto services = CreateServicesModule();
  RunOptions options;
  options.headless = true;
  options.dataDir = folder;
  ASSERT_TRUE(services->Start(world.engine(), options));
  AnalyticsClient::Current().Report("level_finish", {{"level", 2}, {"result", "win"}});
  world.Frames(2);
  // Frames alone deliver nothing, so the lines found after Stop come from the flush it makes.
  EXPECT_FALSE(fs::exists(lines()));
  services->Stop(world.engine());
  const auto events = ReadLines(lines());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["params"]["result"], "win");
  AnalyticsClient::Current().Close();
}

TEST_F(AnalyticsTest, TheGamesClientFollowsTheStoredSettingsFolder) {
  AnalyticsClient& client = AnalyticsClient::Current();
  client.Close();
  // The client was closed just before, so reporting has to open it again by itself, and it does so
  // in the folder that holds the settings file.
  client.Report("level_start", {{"level", 7}});
  EXPECT_EQ(client.folder(), fs::path(SettingsStore::Current().path()).parent_path().string());
  EXPECT_EQ(client.Flush(), 1);
  EXPECT_EQ(ReadLines(client.folder() + "/analytics.jsonl").size(), 1u);
  client.Close();
}

TEST_F(AnalyticsTest, ACollectorThatNeverAnswersHoldsTheQuitOnceAndTheEventsStay) {
  SilentCollector silent;
  SettingsStore::Current().SetString("analytics.url", silent.url());
  auto services = CreateServicesModule();
  RunOptions options;
  options.headless = true;
  options.dataDir = folder;
  // The module opens the current client on the given data folder, where the events must be found
  // again at the end.
  ASSERT_TRUE(services->Start(world.engine(), options));
  for (int level = 1; level <= 3; ++level)
    AnalyticsClient::Current().Report("level_start", {{"level", level}});
  Debug::ClearCaptured();
  // The game flushes when it quits, and the module again when it stops: both share the
  // network's time.
  EXPECT_EQ(AnalyticsClient::Current().Flush(), 0);
  // Stop flushes too. The first flush has already used up the time allowed for the network, so
  // this one must return without connecting.
  services->Stop(world.engine());
  EXPECT_EQ(silent.connections(), 1) << "the second flush does not wait for the collector again";
  int timedOut = 0, heldTheGame = 0;
  for (const std::string& line : Debug::Captured()) {
    // A true comparison adds 1, so this counts lines that hold both phrases.
    timedOut += line.find("did not answer") != std::string::npos &&
                line.find("timed out") != std::string::npos;
    heldTheGame += line.find("had all the time the network may hold the game") != std::string::npos;
  }
  EXPECT_EQ(timedOut, 1);
  EXPECT_EQ(heldTheGame, 1);
  // Closed before another client opens the same folder, as a real restart would have it.
  AnalyticsClient::Current().Close();
  AnalyticsClient next;
  ASSERT_TRUE(next.Open(folder));
  EXPECT_EQ(next.Pending(), 3) << "what was not delivered waits in the outbox for the next start";
}

}  // namespace
}  // namespace engine::test
