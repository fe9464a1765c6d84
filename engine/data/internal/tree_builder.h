#pragma once
// Builds object trees from parsed data (scenes and templates). Internal to engine/data.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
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
  bool AddChildren(GameObject* object, const nlohmann::json& entry, const std::string& path);
  /// Changes objects inside a template copy, named by their ids in the template ("inner").
  bool ChangeInner(const nlohmann::json& inner,
                   const std::unordered_map<std::string, GameObject*>& templateIds,
                   const std::string& path);
  /// Sets fields of components the template already put on an inner object ("set").
  bool SetInnerFields(GameObject* object, const nlohmann::json& set, const std::string& path);

  LoadContext& ctx_;
  std::vector<PendingComponent> pending_;
  std::vector<Weak<GameObject>> made_;  // roots of everything made, for DiscardAll
  std::vector<GameObject*> roots_;
};

}  // namespace engine::detail
