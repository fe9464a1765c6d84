#pragma once
// Builds object trees from parsed data (scenes and templates). Internal to engine/data.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/load_context.h"
#include "engine/data/registry.h"

namespace engine::detail {

/// The most objects one load may make, templates included: a file whose templates copy each
/// other over and over is refused before it fills the memory.
inline constexpr long kMaxObjectsPerLoad = 200000;
/// The deepest objects may nest in one file: each level takes some of the program's stack
/// (about 600 bytes built by clang, less by g++), and the whole must fit well inside 8 MB.
inline constexpr int kMaxObjectDepth = 10000;

class TreeBuilder {
 public:
  /// The outermost builder starts a load: the objects its templates make count with its own.
  explicit TreeBuilder(LoadContext& ctx);
  ~TreeBuilder();
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  /// Pass 1: makes the object `entry` (and its children) under `parent`; null on a problem.
  GameObject* Create(const nlohmann::json& entry, Node* parent);
  /// Pass 2: sets every component field of what was made; false on a problem.
  bool SetFields();
  /// Removes everything made (after a problem).
  void DiscardAll();
  const std::vector<GameObject*>& roots() const { return roots_; }

  /// Checks a template without counting what it makes against the load that uses it.
  class SeparateLoad {
   public:
    SeparateLoad();
    ~SeparateLoad();

   private:
    long savedMade_;
    int savedBuilders_;
    std::map<std::string, int> savedGrouped_;
  };

 private:
  // An object of the file by its name and its parent's index, so that a path is made only
  // for a message.
  struct Entry {
    std::string name;
    int parent;
    int depth;  // 1 for a root
  };
  struct PendingComponent {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* entry;
    int object;  // index in entries_
  };
  GameObject* CreateAt(const nlohmann::json& entry, Node* parent, int parentEntry);
  bool AddComponents(GameObject* object, const nlohmann::json& list, int at);
  /// False (recorded in the context) when one more component of `type` on `object` would pass
  /// its type's limits.
  bool WithinLimits(GameObject* object, const ComponentType& type);
  bool ApplyCommon(GameObject* object, const nlohmann::json& entry, bool layerOnWholeTree);
  bool AddChildren(GameObject* object, const nlohmann::json& entry, int at);
  /// Changes objects inside a template copy, named by their ids in the template ("inner").
  bool ChangeInner(const nlohmann::json& inner,
                   const std::unordered_map<std::string, GameObject*>& templateIds, int at);
  /// Sets fields of components the template already put on an inner object ("set").
  bool SetInnerFields(GameObject* object, const nlohmann::json& set, int at);
  std::string PathOf(int at) const;
  /// Places the context at the object `at` (its path built only for a message).
  void AtObject(int at);

  LoadContext& ctx_;
  std::vector<Entry> entries_;
  std::vector<PendingComponent> pending_;
  std::vector<Weak<GameObject>> made_;  // roots of everything made, for DiscardAll
  std::vector<GameObject*> roots_;
};

}  // namespace engine::detail
