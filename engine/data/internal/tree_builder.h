#pragma once
// Builds object trees from parsed data (scenes and templates). Internal to engine/data.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/load_context.h"
#include "engine/data/registry.h"

namespace engine::detail {

class TreeBuilder {
 public:
  explicit TreeBuilder(LoadContext& ctx) : ctx_(ctx) {}

  /// Pass 1: makes the object `entry` (and its children) under `parent`; null on a problem.
  GameObject* Create(const nlohmann::json& entry, Node* parent, const std::string& parentPath);
  /// Pass 2: sets every component field of what was made; false on a problem.
  bool SetFields();
  /// Removes everything made (after a problem).
  void DiscardAll();
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct PendingComponent {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* entry;
    std::string path;
  };
  bool AddComponents(GameObject* object, const nlohmann::json& list, const std::string& path);
  bool ApplyCommon(GameObject* object, const nlohmann::json& entry, bool layerOnWholeTree);

  LoadContext& ctx_;
  std::vector<PendingComponent> pending_;
  std::vector<Weak<GameObject>> made_;  // roots of everything made, for DiscardAll
  std::vector<GameObject*> roots_;
};

}  // namespace engine::detail
