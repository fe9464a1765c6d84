/*
 * Holds the parts of a game object that reach beyond its own fields: the layer and active flags,
 * lookups by tag or name, and the free functions that destroy or keep objects. Creation,
 * destruction and active-state changes are handed to the engine, whose object list the lookups
 * scan from the front.
 */
#include "engine/core/game_object.h"

#include "engine/core/debug.h"
#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {}
GameObject::~GameObject() = default;

namespace {
uint64_t layerChangeCount = 0;
}

uint64_t GameObject::layerChanges() { return layerChangeCount; }

GameObject* GameObject::Create(const std::string& name, Node* parent) {
  return Engine::Get().CreateObject(name, parent);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::Warn("core", "layer " + std::to_string(layer) + " of " + name_ + " is not in 0-31");
    return;
  }
  // Only a real change counts, so setting the same layer again does not make those who compare
  // layerChanges() look again.
  if (layer != layer_) ++layerChangeCount;
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Node* child : node_.children()) child->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Get().RefreshActive(this);
}

// Only the root's flag decides, so a child answers for the tree it hangs in now and may change its
// answer when re-parented.
bool GameObject::persistent() const {
  const Node* n = &node_;
  while (n->parent()) n = n->parent();
  return n->gameObject()->persistent_;
}

void GameObject::OnParentChanged() {
  // Current() may be null, and a node can then still be re-parented; the active state is just not
  // refreshed.
  if (Engine* e = Engine::Current()) e->RefreshActive(this);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  // The list can hold null entries and objects already waiting for destruction; both are passed
  // over, as are inactive ones.
  for (GameObject* o : Engine::Get().objects())
    if (o && !o->isDestroying() && o->activeInHierarchy() && o->tag_ == tag) return o;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* o : Engine::Get().objects())
    if (o && !o->isDestroying() && o->activeInHierarchy() && o->tag_ == tag) out.push_back(o);
  return out;
}

GameObject* GameObject::Find(const std::string& name) {
  for (GameObject* o : Engine::Get().objects())
    if (o && !o->isDestroying() && o->activeInHierarchy() && o->name_ == name) return o;
  return nullptr;
}

void Destroy(GameObject* object, float delay) { Engine::Get().Destroy(object, delay); }
void Destroy(Component* component) { Engine::Get().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Get().DontDestroyOnLoad(object); }

}  // namespace engine
