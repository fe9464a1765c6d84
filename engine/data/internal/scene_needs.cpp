#include "engine/data/internal/scene_needs.h"

#include <algorithm>
#include <unordered_map>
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

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}
}  // namespace

std::vector<MissingSingle> FindMissingSingles(const Engine& engine,
                                              std::vector<std::type_index>* needed) {
  std::unordered_set<std::type_index> present;
  for (const Component* c : engine.components())
    if (c && !c->isDestroying()) present.insert(typeid(*c));
  std::unordered_map<std::type_index, const ComponentType*> types;
  for (std::type_index kind : present) types[kind] = Registry::Get().Find(kind);
  std::vector<Need> needs;
  for (Component* c : engine.components()) {
    if (!c || c->isDestroying()) continue;
    const ComponentType* type = types[typeid(*c)];
    if (!type) continue;
    for (const NeedInfo& need : type->needs) {
      if (need.when && !need.when(type->toOwner(c))) continue;
      if (needed && std::find(needed->begin(), needed->end(), need.kind) == needed->end())
        needed->push_back(need.kind);
      if (present.count(need.kind)) continue;
      auto it = std::find_if(needs.begin(), needs.end(),
                             [&](const Need& n) { return n.kind == need.kind; });
      if (it == needs.end()) it = needs.insert(needs.end(), Need{need.kind, {}});
      if (std::find(it->by.begin(), it->by.end(), type->name) == it->by.end())
        it->by.push_back(type->name);
    }
  }
  std::vector<MissingSingle> missing;
  for (const Need& n : needs)
    missing.push_back({n.kind, "no " + Component::RegisteredName(n.kind) + " in the scene, which " +
                                   Listed(n.by) + (n.by.size() == 1 ? " needs" : " need")});
  return missing;
}

}  // namespace engine::detail
