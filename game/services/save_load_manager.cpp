/*
 * Forwards typed reads and writes to the current settings store. Nothing is cached here, so each
 * Load asks the store again.
 */
#include "game/services/save_load_manager.h"

#include "engine/data/data.h"
#include "engine/storage/storage.h"

namespace game {

using engine::SettingsStore;

SaveLoadManager::~SaveLoadManager() {
  if (instance == this) instance = nullptr;
}

void SaveLoadManager::Awake() { instance = this; }

void SaveLoadManager::Save(const std::string& key, int value) {
  SettingsStore::Current().SetInt(key, value);
}
void SaveLoadManager::Save(const std::string& key, const std::string& value) {
  SettingsStore::Current().SetString(key, value);
}
// A double such as 0.5 fits the int and float overloads equally well and does not compile; pass
// 0.5f.
void SaveLoadManager::Save(const std::string& key, float value) {
  SettingsStore::Current().SetFloat(key, value);
}

// The type of the default picks the overload: Load(key, 1) goes to GetInt, Load(key, 1.0f) to
// GetFloat.
int SaveLoadManager::Load(const std::string& key, int defaultValue) const {
  return SettingsStore::Current().GetInt(key, defaultValue);
}
float SaveLoadManager::Load(const std::string& key, float defaultValue) const {
  return SettingsStore::Current().GetFloat(key, defaultValue);
}
std::string SaveLoadManager::Load(const std::string& key, const std::string& defaultValue) const {
  return SettingsStore::Current().GetString(key, defaultValue);
}

}  // namespace game
