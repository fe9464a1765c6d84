#pragma once
#include <memory>
#include <string>

namespace engine {

/// Stored settings: 32-bit integers, floats and texts by key, in an SQLite file. Every write is
/// its own committed transaction (WAL, synchronous FULL), so a crash loses nothing already
/// written. A file that is not a readable settings database is moved aside with a time stamp,
/// said in one log line, and the store starts empty.
class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens (or creates) `folder`/settings.db; false when the folder cannot be made or written,
  /// in which case the store keeps values in memory only.
  bool Open(const std::string& folder);
  bool isOpen() const;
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
