/*
 * Joins components to their game objects and hands their sequences, repeating calls and enable
 * changes to the current engine, which must exist by then. A table keyed by C++ type holds
 * registered names and execution orders; Attach falls back on it when its caller gives no name.
 */
#include "engine/core/component.h"

#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
struct TypeInfo {
  const std::string* name;
  int executionOrder;
};
// Built on first use, so a type may register during static initialization, whatever the order of
// the source files.
std::unordered_map<std::type_index, TypeInfo>& TypeInfos() {
  static std::unordered_map<std::type_index, TypeInfo> infos;
  return infos;
}
const std::string kUnregistered;
}  // namespace

void Component::RegisterTypeInfo(std::type_index type, const std::string* name,
                                 int executionOrder) {
  // Only the pointer is kept, so the string must outlive the table. Registering a type again
  // replaces its entry.
  TypeInfos()[type] = {name, executionOrder};
}

const std::string& Component::RegisteredName(std::type_index type) {
  auto it = TypeInfos().find(type);
  return it != TypeInfos().end() && it->second.name ? *it->second.name : kUnregistered;
}

Node& Component::node() const { return gameObject_->node(); }

const std::string& Component::typeName() const { return typeName_ ? *typeName_ : kUnregistered; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or while the object is inactive, only the flag changes and the engine is not
  // told.
  if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
  if (enabled)
    Engine::Get().EnableComponent(this);
  else
    Engine::Get().DisableComponent(this);
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  return Engine::Get().StartCoroutine(this, std::move(coroutine));
}
void Component::StopCoroutine(CoroutineHandle handle) { Engine::Get().StopCoroutine(handle); }
void Component::StopAllCoroutines() { Engine::Get().StopCoroutines(this); }
void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  Engine::Get().InvokeRepeating(this, std::move(fn), delay, period);
}
void Component::CancelInvoke() { Engine::Get().CancelInvokes(this); }

// Lives here so that GameObject::Attach can find a type's registered info.
Component* GameObject::Attach(std::unique_ptr<Component> component, const std::string* typeName,
                              int executionOrder) {
  Component* c = component.get();
  c->gameObject_ = this;
  if (!typeName) {
    // typeid on the dereferenced pointer gives the most derived type, not Component. An
    // unregistered type keeps a null name and the order passed in.
    auto it = TypeInfos().find(std::type_index(typeid(*c)));
    if (it != TypeInfos().end()) {
      typeName = it->second.name;
      executionOrder = it->second.executionOrder;
    }
  }
  c->typeName_ = typeName;
  c->executionOrder_ = executionOrder;
  components_.push_back(std::move(component));
  // Comes last, so that the engine sees a component that has its object, name and order and is
  // already owned by the object.
  Engine::Get().OnComponentAttached(c);
  return c;
}

}  // namespace engine
