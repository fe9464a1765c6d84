#pragma once
#include <memory>
#include <string>

namespace engine {

/// Stored settings: 32-bit integers, floats and texts by key, in an SQLite file. Every write is
/// its own committed transaction (WAL, synchronous FULL), so a crash loses nothing already
/// written. Only a file that is not a database, fails its integrity check or whose settings
/// table has other columns counts as damaged (other tables beside it are left alone): at start it
/// is moved aside with a time stamp, said in one log line, and the store starts empty; found by a
/// write while the game runs, it is moved aside the same way and made again with every value the
/// store holds. A file locked by another program at start, or one that cannot be written, is
/// never moved or written over; one log line says so. A lock taken by another program while the
/// game runs stalls no write more than a few milliseconds: the changes wait in memory and are
/// written when the lock goes (at the latest at quit, after a second's wait). One data folder has
/// one writer: a second program on it reads the values and saves nothing. A stored value that is
/// not valid for its kind (an int outside the 32-bit range), or read as another kind, reads as
/// the default, with one log line.
class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens (or creates) `folder`/settings.db. False when changes cannot be saved there: the
  /// store then keeps them in memory only, with the stored values when the file could be read
  /// (read-only file or folder), else the defaults (locked, or no folder).
  bool Open(const std::string& folder);
  /// True while changes are written to the file.
  bool isOpen() const;
  /// True when another running copy of the game writes to the folder given to Open.
  bool heldElsewhere() const;
  /// Changes kept in memory until another program's lock on the file goes.
  int waitingChanges() const;
  /// Writes the changes that wait for a lock to go, if it went, and makes again a file that
  /// another program removed or damaged; never waits more than a few milliseconds. Called each
  /// frame while changes wait, and every few frames otherwise.
  void WriteWaiting();
  /// Appends to `file` a line "begin KIND KEY VALUE" (KIND int, float or text; newlines and
  /// backslashes in a text escaped) before each change is written, and "done" once the file holds
  /// it ("failed" when it could not be written), so that a run killed at any moment can be
  /// checked against its store. False when `file` cannot be written.
  bool LogWritesTo(const std::string& file);
  const std::string& path() const { return path_; }

  /// The stored value, or `defaultValue` when the key is absent or holds another kind.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// The store that the game uses (opened by the program at start).
  static SettingsStore& Current();
  /// The folder of the user's saves: $XDG_DATA_HOME/overheat, else ~/.local/share/overheat.
  static std::string DefaultFolder();

  struct Impl;

 private:
  template <class T>
  T Get(const std::string& key, const T& defaultValue, const char* kind) const;

  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace engine
