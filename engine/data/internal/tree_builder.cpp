/*
 * Turns parsed JSON into live object trees in two passes. Create walks an entry, makes the
 * objects, attaches their components and queues each component's JSON; SetFields then works
 * through that queue, when every id of the file is known, and checks the rules last. A problem is
 * recorded in the LoadContext and passed up as null or false, and the caller then removes the
 * partial tree with DiscardAll. The queue points into the JSON, so the document must stay alive
 * and unchanged until SetFields is done. Builders opened for templates share one budget with the
 * builder that uses them.
 */
#include "engine/data/internal/tree_builder.h"

#include <typeindex>

#include "engine/core/engine.h"
#include "engine/core/quoted.h"
#include "engine/data/prefab.h"

namespace engine::detail {
namespace {
const char* const kObjectKeys[] = {"id",       "name",     "tag",    "layer",      "active",
                                   "position", "rotation", "scale",  "components", "children",
                                   "template", "inner",    "comment"};
// What an instance may add to or change on an object inside its template copy.
const char* const kInnerKeys[] = {"tag",   "layer",      "active",   "position", "rotation",
                                  "scale", "components", "children", "set",      "comment"};

template <size_t N>
bool Known(const char* const (&keys)[N], const std::string& key) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

template <size_t N>
std::string Listed(const char* const (&keys)[N]) {
  std::string out;
  for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}
}  // namespace

namespace {
// The objects made by the load in progress (templates included) and how many builders it has
// open; the outermost builder begins the count.
struct LoadBudget {
  // Counts the objects a builder creates itself; a template instance adds nothing here, as the
  // nested builder has already counted its objects.
  long made = 0;
  int builders = 0;
  std::map<std::string, int> grouped;  // components by limit group
};
LoadBudget budget;
}  // namespace

TreeBuilder::TreeBuilder(LoadContext& ctx) : ctx_(ctx) {
  // Only the builder that finds none open clears the sums. One opened for a template copy goes on
  // counting, so the limits cover the whole load.
  if (budget.builders++ == 0) {
    budget.made = 0;
    budget.grouped.clear();
  }
}

TreeBuilder::~TreeBuilder() { --budget.builders; }

// Puts an empty budget in place, so the next builder sees none open and starts its own count. The
// destructor brings the outer sums back, so builders opened in between must be gone by then.
TreeBuilder::SeparateLoad::SeparateLoad()
    : savedMade_(budget.made), savedBuilders_(budget.builders), savedGrouped_(budget.grouped) {
  budget = LoadBudget{};
}

TreeBuilder::SeparateLoad::~SeparateLoad() {
  budget.made = savedMade_;
  budget.builders = savedBuilders_;
  budget.grouped = savedGrouped_;
}

// Collects the names from the object up to its root, then writes them in reverse, root first.
std::string TreeBuilder::PathOf(int at) const {
  std::vector<const std::string*> names;
  for (int i = at; i >= 0; i = entries_[static_cast<size_t>(i)].parent)
    names.push_back(&entries_[static_cast<size_t>(i)].name);
  // A message names a very deep object by the ends of its path.
  constexpr size_t kEnds = 8;
  // With 20 names the first 8 are written, then "... (4 more)/", then the last 8: the gap starts
  // at i = 11, and setting i to 7 jumps over names 11 to 8. Up to 17 names are written in full.
  std::string path;
  for (size_t i = names.size(); i-- > 0;) {
    const size_t fromTop = names.size() - 1 - i;
    if (names.size() > 2 * kEnds + 1 && fromTop == kEnds) {
      path += "... (" + std::to_string(names.size() - 2 * kEnds) + " more)/";
      i = kEnds - 1;
    }
    // A name from the file stays a short piece of one line.
    path += PrintableLine(*names[i], kQuotedBytes) + (i ? "/" : "");
  }
  return path;
}

void TreeBuilder::AtObject(int at) {
  // The function holds an index, not a reference, because entries_ may move its elements as it
  // grows. It also holds this builder, so the path can be asked for only while the builder lives.
  ctx_.SetObjectPath(std::function<std::string()>([this, at] { return PathOf(at); }));
}

// Applies the keys that plain objects, template instances and inner objects have in common. A key
// left out changes nothing, which lets an instance override just a part of its template.
bool TreeBuilder::ApplyCommon(GameObject* object, const nlohmann::json& entry,
                              bool layerOnWholeTree) {
  if (auto it = entry.find("tag"); it != entry.end()) {
    ctx_.SetField("tag");
    std::string tag;
    if (!ReadValue(DataValue(&*it), tag, ctx_)) return false;
    object->SetTag(tag);
  }
  if (auto it = entry.find("layer"); it != entry.end()) {
    ctx_.SetField("layer");
    int layer = 0;
    if (!ReadValue(DataValue(&*it), layer, ctx_)) return false;
    if (layer < 0 || layer > 31) return ctx_.Fail("a layer is a number from 0 to 31");
    // A template instance passes its layer to every object of the copy; a plain or inner object
    // changes only itself.
    if (layerOnWholeTree)
      object->SetLayerRecursively(layer);
    else
      object->SetLayer(layer);
  }
  // Starting from the current placement lets a missing key keep its value: an instance that gives
  // only "position" keeps the template's rotation and scale.
  Vec3 position = object->node().localPosition();
  Quat rotation = object->node().localRotation();
  Vec3 scale = object->node().localScale();
  if (auto it = entry.find("position"); it != entry.end()) {
    ctx_.SetField("position");
    if (!ReadValue(DataValue(&*it), position, ctx_)) return false;
  }
  if (auto it = entry.find("rotation"); it != entry.end()) {
    ctx_.SetField("rotation");
    if (!ReadValue(DataValue(&*it), rotation, ctx_)) return false;
  }
  if (auto it = entry.find("scale"); it != entry.end()) {
    ctx_.SetField("scale");
    if (!ReadValue(DataValue(&*it), scale, ctx_)) return false;
    // The rule is checked on each axis, so a mirrored scale such as (-1, 1, 1) is refused.
    NumberRule nonNegative;
    nonNegative.min = 0.0;
    const double axes[] = {scale.x, scale.y, scale.z};
    if (!CheckNumbers(axes, 3, nonNegative, ctx_)) return false;
  }
  object->node().SetLocalPose(position, rotation);
  object->node().SetLocalScale(scale);
  if (auto it = entry.find("active"); it != entry.end()) {
    ctx_.SetField("active");
    bool active = true;
    if (!ReadValue(DataValue(&*it), active, ctx_)) return false;
    object->SetActive(active);
  }
  ctx_.SetField("");
  return true;
}

GameObject* TreeBuilder::Create(const nlohmann::json& entry, Node* parent) {
  return CreateAt(entry, parent, -1);
}

// Long because an entry's keys are read in one pass, each refused at once with the place named,
// and the order matters (name before placement, components before children).
GameObject* TreeBuilder::CreateAt(const nlohmann::json& entry, Node* parent, int parentEntry) {
  // Until its name is read the object is "?" under its parent.
  const int at = static_cast<int>(entries_.size());
  // A root has depth 1 and each child one more than its parent. A template copy is built by its
  // own builder and starts again at 1, so this limit holds per file.
  const int depth = parentEntry < 0 ? 1 : entries_[static_cast<size_t>(parentEntry)].depth + 1;
  // The entry is added ahead of the checks so that even a refused object has a place in the
  // message.
  entries_.push_back({parentEntry < 0 ? "(root)" : "?", parentEntry, depth});
  AtObject(at);
  ctx_.SetField("");
  if (depth > kMaxObjectDepth) {
    ctx_.Fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
    return nullptr;
  }
  if (!entry.is_object()) {
    ctx_.Fail("expected an object description, found " + DataValue(&entry).KindName());
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto it = entry.find("name"); it != entry.end()) {
    ctx_.SetField("name");
    if (!ReadValue(DataValue(&*it), name, ctx_)) return nullptr;
  }
  entries_[static_cast<size_t>(at)].name = name;
  ctx_.SetField("");
  // Keys are checked before the object is made, so a misspelled one is reported instead of being
  // silently ignored.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (!Known(kObjectKeys, it.key())) {
      ctx_.SetField(it.key());
      ctx_.Fail("unknown object key (known: " + Listed(kObjectKeys) + ")");
      return nullptr;
    }
  }
  // Tested before making: with exactly kMaxObjectsPerLoad objects made, the next one is refused.
  if (budget.made >= kMaxObjectsPerLoad) {
    ctx_.Fail("the load would make more than " + std::to_string(kMaxObjectsPerLoad) +
              " objects (templates included)");
    return nullptr;
  }

  GameObject* object = nullptr;
  std::unordered_map<std::string, GameObject*> templateIds;
  const auto tpl = entry.find("template");
  if (tpl != entry.end()) {
    ctx_.SetField("template");
    Prefab* prefab = nullptr;
    if (!ReadValue(DataValue(&*tpl), prefab, ctx_)) return nullptr;
    if (!prefab) {
      ctx_.Fail("a template instance needs a template");
      return nullptr;
    }
    std::string error;
    // Build runs both passes for the template, so the copy already has the template's field values
    // when this entry's changes are applied over them. Its ids come back in templateIds, kept
    // apart from the ids of this file.
    object = prefab->Build(parent, error, &templateIds);
    if (!object) {
      ctx_.Fail(error);
      return nullptr;
    }
    // Without a "name" key the copy's root keeps the name the template gave it.
    if (entry.contains("name")) object->SetName(name);
  } else {
    object = Engine::Get().CreateObject(name, parent);
    ++budget.made;
  }
  // The objects made by the outside call (the roots of a scene, or one template copy, which
  // may have a parent) are what a failed load removes.
  if (!parent || made_.empty()) {
    made_.push_back(object);
    roots_.push_back(object);
  }

  if (auto it = entry.find("id"); it != entry.end()) {
    ctx_.SetField("id");
    if (!it->is_string() || it->get<std::string>().empty()) {
      ctx_.Fail("an id is a non-empty text");
      return nullptr;
    }
    const std::string id = it->get<std::string>();
    // Ids must be unique within one file only; each template copy is built with a context of its
    // own, so two copies of one template do not clash.
    if (ctx_.FindObject(id)) {
      ctx_.Fail("the id \"" + id + "\" is used twice in this file");
      return nullptr;
    }
    // An instance "door" whose template has the id "hinge" adds "door" and "door.hinge". Ids of
    // templates inside the template already carry their prefix, so they get longer by one part per
    // level.
    ctx_.AddObject(id, object);
    // The objects inside a template copy are reached from this file as "ID.INNER_ID".
    for (const auto& [innerId, inner] : templateIds) ctx_.AddObject(id + "." + innerId, inner);
  }
  // This runs before the entry's own components and children are added, so a layer given to a
  // whole template copy does not reach the children this entry adds.
  if (!ApplyCommon(object, entry, tpl != entry.end())) return nullptr;
  if (auto it = entry.find("components"); it != entry.end()) {
    if (!AddComponents(object, *it, at)) return nullptr;
  }
  // The children's loop stays in this frame: each level of a deep tree costs one frame.
  if (auto it = entry.find("children"); it != entry.end()) {
    ctx_.SetField("children");
    if (!it->is_array()) {
      ctx_.Fail("expected a list of objects, found " + DataValue(&*it).KindName());
      return nullptr;
    }
    for (const auto& child : *it)
      if (!CreateAt(child, &object->node(), at)) return nullptr;
  }
  if (auto it = entry.find("inner"); it != entry.end()) {
    AtObject(at);
    ctx_.SetField("inner");
    if (tpl == entry.end()) {
      ctx_.Fail("only a template instance has inner objects");
      return nullptr;
    }
    // Changes to inner objects come last, so their fields are queued after those of the instance's
    // own components and children.
    if (!ChangeInner(*it, templateIds, at)) return nullptr;
  }
  return object;
}

// Adds children to an object a template made. CreateAt does not use it for its own children, since
// that would put one more frame on the stack at each level.
bool TreeBuilder::AddChildren(GameObject* object, const nlohmann::json& entry, int at) {
  auto it = entry.find("children");
  if (it == entry.end()) return true;
  AtObject(at);
  ctx_.SetField("children");
  if (!it->is_array())
    return ctx_.Fail("expected a list of objects, found " + DataValue(&*it).KindName());
  for (const auto& child : *it)
    if (!CreateAt(child, &object->node(), at)) return false;
  return true;
}

bool TreeBuilder::ChangeInner(const nlohmann::json& inner,
                              const std::unordered_map<std::string, GameObject*>& templateIds,
                              int at) {
  if (!inner.is_object())
    return ctx_.Fail("expected an object of template ids, found " + DataValue(&inner).KindName());
  for (auto it = inner.begin(); it != inner.end(); ++it) {
    // The step before may have left the context at an inner object, so each round first goes back
    // to the instance.
    AtObject(at);
    ctx_.SetField("inner." + it.key());
    const auto found = templateIds.find(it.key());
    if (found == templateIds.end())
      return ctx_.Fail("the template has no object with the id \"" + it.key() + "\"");
    if (!it->is_object())
      return ctx_.Fail("expected an object description, found " + DataValue(&*it).KindName());
    // Messages name an inner object as INSTANCE.INNER_ID.
    const Entry& instance = entries_[static_cast<size_t>(at)];
    // The reference to the instance points into entries_, which the push below may move, so it is
    // used to build the new entry and not after that.
    const int innerAt = static_cast<int>(entries_.size());
    // The inner object takes the instance's parent and depth, so it stands beside the instance in
    // the path: "room/door.hinge" for the inner id "hinge" of "door" under "room".
    entries_.push_back({instance.name + "." + it.key(), instance.parent, instance.depth});
    AtObject(innerAt);
    for (auto key = it->begin(); key != it->end(); ++key) {
      if (Known(kInnerKeys, key.key())) continue;
      ctx_.SetField(key.key());
      return ctx_.Fail("unknown key of an inner object (known: " + Listed(kInnerKeys) + ")");
    }
    GameObject* object = found->second;
    if (!ApplyCommon(object, *it, false)) return false;
    if (auto c = it->find("components"); c != it->end())
      if (!AddComponents(object, *c, innerAt)) return false;
    if (!AddChildren(object, *it, innerAt)) return false;
    if (auto set = it->find("set"); set != it->end())
      if (!SetInnerFields(object, *set, innerAt)) return false;
  }
  return true;
}

// Finds the component by its exact registered type. When the object holds several of that type,
// the first one is taken and the others cannot be reached from "set".
bool TreeBuilder::SetInnerFields(GameObject* object, const nlohmann::json& set, int at) {
  AtObject(at);
  ctx_.SetField("set");
  if (!set.is_object())
    return ctx_.Fail("expected an object of component types, found " + DataValue(&set).KindName());
  for (auto it = set.begin(); it != set.end(); ++it) {
    ctx_.SetField("set." + it.key());
    const ComponentType* type = Registry::Get().Find(it.key());
    if (!type) return ctx_.Fail("unknown component type \"" + it.key() + "\"");
    if (!it->is_object())
      return ctx_.Fail("expected an object of fields, found " + DataValue(&*it).KindName());
    Component* found = nullptr;
    for (const auto& c : object->components()) {
      const Component& component = *c;  // typeid of a plain reference: nothing evaluated in it
      if (Registry::Get().Find(std::type_index(typeid(component))) == type) {
        found = c.get();
        break;
      }
    }
    if (!found) return ctx_.Fail("the object has no " + it.key() + " to set");
    // The fields are read with the others, after every object exists.
    pending_.push_back({found, type, &*it, at});
  }
  ctx_.SetField("");
  return true;
}

// Attaches the components in list order but reads none of their fields yet, because a field may
// refer to an object further down the file.
bool TreeBuilder::AddComponents(GameObject* object, const nlohmann::json& list, int at) {
  AtObject(at);
  ctx_.SetField("components");
  if (!list.is_array())
    return ctx_.Fail("expected a list of components, found " + DataValue(&list).KindName());
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& c = list[i];
    ctx_.SetField("components[" + std::to_string(i) + "]");
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return ctx_.Fail("a component is an object with a \"type\" text");
    const std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = Registry::Get().Find(typeName);
    if (!type) return ctx_.Fail("unknown component type " + Quoted(typeName));
    // Must come before Attach, since the count on the object already includes the component about
    // to be added.
    if (!WithinLimits(object, *type)) return false;
    Component* component = object->Attach(type->create(), &type->name, type->executionOrder);
    // Keeps the address of the list's own element, not a copy of it.
    pending_.push_back({component, type, &c, at});
  }
  ctx_.SetField("");
  return true;
}

// Limits belong to a group, so different types with the same limitGroup count together. An empty
// group has no limits, and a limit of 0 or less is not applied.
bool TreeBuilder::WithinLimits(GameObject* object, const ComponentType& type) {
  if (type.limitGroup.empty()) return true;
  if (type.mostPerObject > 0) {
    // Starts at 1 for the new component: with a limit of 2 and two of the group present, the count
    // reaches 3 and is refused.
    int onObject = 1;
    for (const auto& c : object->components())
      if (const ComponentType* t = Registry::Get().Find(c->typeName());
          t && t->limitGroup == type.limitGroup)
        ++onObject;
    if (onObject > type.mostPerObject)
      return ctx_.Fail("one object holds at most " + std::to_string(type.mostPerObject) + " " +
                       type.limitGroup);
  }
  // Counted even when this type has no limit per load, because another type of the same group may
  // have one.
  const int inLoad = ++budget.grouped[type.limitGroup];
  if (type.mostPerLoad > 0 && inLoad > type.mostPerLoad)
    return ctx_.Fail("one load holds at most " + std::to_string(type.mostPerLoad) + " " +
                     type.limitGroup + " (templates included)");
  return true;
}

// Stops at the first problem, leaving earlier fields set, so a false result calls for DiscardAll.
// Entries from "components" and from "set" are handled alike.
bool TreeBuilder::SetFields() {
  for (const PendingComponent& p : pending_) {
    AtObject(p.object);
    void* owner = p.type->toOwner(p.component);
    // nlohmann::json walks an object's keys in sorted order, not as written in the file, so the
    // order of fields in the file has no effect.
    for (auto it = p.entry->begin(); it != p.entry->end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      ctx_.SetField(p.type->name + "." + key);
      // "enabled" belongs to every component, so it is handled here and not looked up among the
      // type's fields.
      if (key == "enabled") {
        bool enabled = true;
        if (!ReadValue(DataValue(&*it), enabled, ctx_)) return false;
        p.component->SetEnabled(enabled);
        continue;
      }
      const FieldInfo* field = p.type->FindField(key);
      if (!field) return ctx_.Fail("unknown field (known: " + p.type->FieldNames() + ")");
      if (!field->Read(owner, DataValue(&*it), ctx_)) return false;
    }
  }
  // Rules may look at other components' fields, so they wait until every field is set.
  for (const PendingComponent& p : pending_) {
    const void* owner = p.type->toOwner(p.component);
    // Only queued components are checked. A template's component that this file does not touch had
    // its rules checked when the template was built; one changed by "set" is checked again with
    // its new values.
    for (const FieldRule& rule : p.type->rules) {
      if (rule.holds(owner)) continue;
      AtObject(p.object);
      ctx_.SetField(p.type->name + "." + rule.field);
      return ctx_.Fail(rule.problem);
    }
  }
  ctx_.SetField("");
  return true;
}

void TreeBuilder::DiscardAll() {
  // The handles are weak, so a root that is already gone is skipped. The queue is emptied too, as
  // it points at components of the removed objects.
  for (const Weak<GameObject>& w : made_)
    if (GameObject* o = w.get()) Engine::Get().DestroyImmediate(o);
  made_.clear();
  roots_.clear();
  pending_.clear();
}

}  // namespace engine::detail
