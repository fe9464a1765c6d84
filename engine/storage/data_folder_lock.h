#pragma once
#include <string>

namespace engine {

/// The claim of one program on a data folder: one folder has one writer. The claim is a lock on
/// the file "overheat.lock" in the folder, held for as long as a claim on it lives in this
/// program (the stored settings and the outbox share it) and released by the system when the
/// program ends, however it ends. A folder claimed by another running program is said once, in
/// one log line, and not claimed.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// Claims `folder` (which must exist); true when this program now holds it. False when another
  /// program holds it, or when the lock file cannot be made (then the folder cannot be written
  /// either, which the store says itself).
  bool Claim(const std::string& folder);
  /// Lets the folder go (the program's lock goes with its last claim).
  void Release();
  /// True when another running program holds the folder that the last Claim asked for.
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
  std::string folder_;
  bool held_ = false;
  bool heldElsewhere_ = false;
};

}  // namespace engine
