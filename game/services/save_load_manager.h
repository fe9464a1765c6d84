#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The game's thin wrapper over stored settings: each operation reads or writes one key at once.
/// Published at creation, so every start step finds it ready.
class SaveLoadManager : public engine::Component {
 public:
  static inline engine::Single<SaveLoadManager> instance;
  static void Describe(engine::TypeBuilder<SaveLoadManager>&) {}
  ~SaveLoadManager() override;

  void Awake() override;

  void Save(const std::string& key, int value);
  void Save(const std::string& key, const std::string& value);
  void Save(const std::string& key, float value);
  /// The stored value, or `defaultValue` when the key is absent.
  int Load(const std::string& key, int defaultValue) const;
  float Load(const std::string& key, float defaultValue) const;
  std::string Load(const std::string& key, const std::string& defaultValue) const;
};

}  // namespace game
