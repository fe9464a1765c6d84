/*
 * Compares the types of the live components with the needs their registered types declare, and
 * words one line for each needed kind that no live component has. One pass gathers the distinct
 * types, a second groups the absent kinds with the types that need them, and a third writes the
 * messages.
 */
#include "engine/data/internal/scene_needs.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace engine::detail {
namespace {
struct Need {
  std::type_index kind;
  std::vector<std::string> by;
};

// Joins names as a sentence does: {A, B} gives "A and B", {A, B, C} gives "A, B and C".
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}
}  // namespace

std::vector<MissingSingle> FindMissingSingles(const Engine& engine) {
  std::unordered_set<std::type_index> present;
  std::vector<const ComponentType*> types;
  for (const Component* c : engine.components()) {
    if (!c || c->isDestroying()) continue;
    const std::type_index kind(typeid(*c));
    // An unregistered kind still counts as present; repeats are skipped so that a type's needs are
    // walked once.
    if (!present.insert(kind).second) continue;
    if (const ComponentType* type = Registry::Get().Find(kind)) types.push_back(type);
  }
  std::vector<Need> needs;
  for (const ComponentType* type : types)
    for (std::type_index kind : type->needs) {
      if (present.count(kind)) continue;
      auto it =
          std::find_if(needs.begin(), needs.end(), [&](const Need& n) { return n.kind == kind; });
      if (it == needs.end()) it = needs.insert(needs.end(), Need{kind, {}});
      it->by.push_back(type->name);
    }
  std::vector<MissingSingle> missing;
  for (const Need& n : needs) {
    const bool one = n.by.size() == 1;
    missing.push_back({n.kind, "no " + Component::RegisteredName(n.kind) + " in the scene, which " +
                                   Listed(n.by) + (one ? " needs" : " need")});
  }
  return missing;
}

}  // namespace engine::detail
