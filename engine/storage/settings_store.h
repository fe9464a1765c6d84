#pragma once
#include <memory>
#include <string>

namespace engine {

/// Stored settings: 32-bit integers, floats and texts by key, in an SQLite file. Every write is
/// its own committed transaction (WAL, synchronous FULL), so a crash loses nothing already
/// written. Only a file that is not a database, fails its integrity check or holds other tables
/// counts as damaged: it is moved aside with a time stamp, said in one log line, and the store
/// starts empty. A file locked by another program, or one that cannot be written, is never moved
/// or written over; one log line says so. A stored value that is not valid for its kind (an int
/// outside the 32-bit range) reads as the default, with one log line.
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
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace engine
