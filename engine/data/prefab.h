#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"

namespace engine {

/// A template object tree from a data file ("tpl:templates/NAME.json"). Each instantiation makes
/// fresh objects and components: their Awake runs at once, their Start before their first Update.
class Prefab : public Asset {
 public:
  Prefab();
  ~Prefab() override;

  /// A copy with its root at a world position and rotation, under `parent` when given.
  /// Null (after logging why) if the template cannot be built.
  GameObject* Instantiate(const Vec3& position, const Quat& rotation, Node* parent = nullptr) const;
  /// A copy at the template's own placement, relative to `parent` when given.
  GameObject* Instantiate(Node* parent = nullptr) const;

  /// Builds the objects without awakening them (the loader's step); null with `error` set.
  /// `ids`, when given, receives the template's ids with the objects made for them.
  GameObject* Build(Node* parent, std::string& error,
                    std::unordered_map<std::string, GameObject*>* ids = nullptr) const;
  const std::string& file() const { return file_; }
  /// Parses template text; false with `error` set.
  bool Parse(const std::string& text, const std::string& file, std::string& error);
  /// The fingerprint of the text it was parsed from: it changes when the file does.
  uint32_t textHash() const { return textHash_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
  uint32_t textHash_ = 0;
};

template <>
struct AssetTraits<Prefab> {
  static constexpr const char* kPrefix = "tpl";
  static std::unique_ptr<Prefab> Load(const std::string& spec, std::string& error);
};

}  // namespace engine
