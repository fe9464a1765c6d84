#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/debug.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kLockFile = "overheat.lock";

// The system's lock belongs to the whole program, so the claims on it are counted program-wide.
// A child made by fork() inherits the table but not the claims: its own claims start afresh.
struct Claims {
  pid_t owner = 0;
  std::map<std::string, std::pair<int, int>> held;  // folder -> (lock file, claims)
  std::set<std::string> said;                       // folders already said to be held elsewhere
};

// Never destroyed: a store that lives until the program ends (the game's own does) lets go of
// its folder after the program's other objects are gone, this table among them if it were one.
Claims& ProgramClaims() {
  static Claims& claims = *new Claims;
  if (claims.owner != ::getpid()) {
    // The parent's open lock files stay open in the child: closing them here would not release
    // the parent's lock (it lives on the parent's descriptors), and they are not the child's.
    claims.held.clear();
    claims.said.clear();
    claims.owner = ::getpid();
  }
  return claims;
}

std::string KeyOf(const std::string& folder) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(fs::path(folder), ec);
  return ec ? folder : canonical.string();
}
}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Claim(const std::string& folder) {
  Release();
  heldElsewhere_ = false;
  Claims& claims = ProgramClaims();
  const std::string key = KeyOf(folder);
  if (auto it = claims.held.find(key); it != claims.held.end()) {
    ++it->second.second;
    folder_ = key;
    held_ = true;
    return true;
  }
  const std::string file = (fs::path(key) / kLockFile).string();
  // A folder that cannot be written may still hold the lock file of a copy that can.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    heldElsewhere_ = elsewhere;
    if (elsewhere && claims.said.insert(key).second)
      Debug::Warn("storage", "another copy of the game is using the data folder " + key +
                                 "; this one plays without saving");
    return false;
  }
  claims.held[key] = {fd, 1};
  folder_ = key;
  held_ = true;
  return true;
}

void DataFolderLock::Release() {
  if (!held_) return;
  held_ = false;
  Claims& claims = ProgramClaims();
  auto it = claims.held.find(folder_);
  if (it == claims.held.end()) return;
  if (--it->second.second == 0) {
    ::close(it->second.first);
    claims.held.erase(it);
  }
}

}  // namespace engine
