#pragma once
// Conditions that a stored-data file meets on a player's device, made for real: another
// process holding a lock on it, an ordinary user for whom the file or its folder cannot be
// written, rows written past the store by a raw SQLite connection.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/debug.h"

namespace engine::test {

/// How many lines of the captured log hold these words.
inline int LinesWith(const std::string& words) {
  int n = 0;
  for (const std::string& line : Debug::Captured())
    if (line.find(words) != std::string::npos) ++n;
  return n;
}

/// An exclusive lock: nothing else can read or write the file.
constexpr const char* kExclusiveLock =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS holder_mark(x)";
/// A writer's lock on a file with a rollback journal: others may read, but not write.
constexpr const char* kWriterLock = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS holder_mark(x)";

/// Another copy of the game, in a child process: it runs `first` (opening the data folder, say),
/// then waits to be released, runs `then` and ends. Each part returns 0, or a code of its own
/// when it failed.
class AnotherCopy {
 public:
  explicit AnotherCopy(
      const std::function<int()>& first, const std::function<int()>& then = [] { return 0; }) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      const int failed = first();
      const char c = failed ? 0 : 1;
      if (write(ready[1], &c, 1) != 1) _exit(100);
      if (failed) _exit(failed);
      char go;
      // Released when the parent closes its end (the read returns 0).
      if (read(release_[0], &go, 1) < 0) _exit(101);
      _exit(then());
    }
    close(ready[1]);
    close(release_[0]);
    char c = 0;
    ready_ = read(ready[0], &c, 1) == 1 && c == 1;
    close(ready[0]);
  }
  ~AnotherCopy() { Release(); }
  AnotherCopy(const AnotherCopy&) = delete;
  AnotherCopy& operator=(const AnotherCopy&) = delete;
  /// True once `first` has run and succeeded.
  bool ready() const { return ready_; }
  /// Lets it run `then`, without waiting for it to end. The pipe's end is its signal: a write
  /// to a child that ended already (a part failed) would kill this process with SIGPIPE.
  void Go() {
    if (release_[1] < 0) return;
    close(release_[1]);
    release_[1] = -1;
  }
  /// Lets it run `then` and waits for it to end; true when every part succeeded.
  bool Release() {
    if (pid_ <= 0) return exitedCleanly_;
    Go();
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitedCleanly_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return exitedCleanly_;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool ready_ = false;
  bool exitedCleanly_ = false;
};

/// Another process that opens a database file and holds a lock on it (as a second copy of the
/// game or a backup tool would), taken by `lockSql`, until it is released after `holdMs`
/// milliseconds or when the holder is destroyed (`holdMs` < 0).
class LockHolder {
 public:
  LockHolder(const std::string& path, int holdMs, const char* lockSql = kExclusiveLock)
      : holder_(
            [&] {
              return sqlite3_open(path.c_str(), &db_) == SQLITE_OK &&
                             sqlite3_exec(db_, lockSql, nullptr, nullptr, nullptr) == SQLITE_OK
                         ? 0
                         : 1;
            },
            [&] {
              if (holdMs >= 0) usleep(static_cast<useconds_t>(holdMs) * 1000);
              sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
              sqlite3_close(db_);
              return 0;
            }) {
    if (holdMs >= 0) holder_.Go();
  }
  /// True once the other process holds the lock.
  bool locked() const { return holder_.ready(); }
  /// Releases the lock and waits for the holder to end.
  void Release() { holder_.Release(); }

 private:
  // The child's own connection; the parent never opens one.
  sqlite3* db_ = nullptr;
  AnotherCopy holder_;
};

/// Runs `body` in a child process as an ordinary user, for whom file permissions hold (root
/// drops to the user "nobody"), and returns the text it returned. Empty when no ordinary user
/// could be had, or when that user cannot reach the folder `dir` (a private temporary folder).
inline std::string AsOrdinaryUser(const std::string& dir,
                                  const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    if (access(dir.c_str(), R_OK | X_OK) != 0) _exit(5);
    const std::string text = body();
    if (write(out[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
    _exit(0);
  }
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

/// Runs SQL on a database file through a connection of its own.
inline void RawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

/// The bytes of a file (empty when there is none).
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// The names in `dir` that start with `prefix`.
inline int CountNamed(const std::string& dir, const std::string& prefix) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace engine::test
