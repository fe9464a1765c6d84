#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace engine {

/// A scene object: a name, a tag, a layer (0-31), an active flag, its components and its node.
/// Made with GameObject::Create (or by loading scene data); freed by Destroy.
class GameObject : public Object {
 public:
  /// Creates an active object in the current scene, under `parent` when given.
  static GameObject* Create(const std::string& name = "GameObject", Node* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  /// Layers outside 0-31 are refused (the layer stays).
  void SetLayer(int layer);
  /// Sets the layer of this object and of every descendant.
  void SetLayerRecursively(int layer);
  /// Grows whenever an object's layer changes: what follows layers looks again only then.
  static uint64_t layerChanges();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; moments follow at once (OnEnable / OnDisable, sequences end).
  void SetActive(bool active);

  Node& node() { return node_; }
  const Node& node() const { return node_; }
  /// True when this object survives scene loads.
  bool persistent() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), nullptr, 0);
    return raw;
  }
  /// Adds a component made elsewhere (the scene loader). `typeName` and `executionOrder` come
  /// from the component registry.
  Component* Attach(std::unique_ptr<Component> component, const std::string* typeName,
                    int executionOrder);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    return out;
  }
  /// Depth-first, this object first; inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Node* child : node_.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o;
         o = o->node_.parent() ? o->node_.parent()->gameObject() : nullptr)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first object (in creation order) with this tag, or null.
  static GameObject* FindWithTag(const std::string& tag);
  /// Every active object with this tag, in creation order.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  /// The first active object with this name, or null.
  static GameObject* Find(const std::string& name);

  /// Called by Node when it gets a new parent.
  void OnParentChanged();

 private:
  friend class Engine;
  explicit GameObject(const std::string& name);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Node* child : node_.children())
      child->gameObject()->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool freeing_ = false;  // its memory is being freed with the tree it belongs to
  Node node_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

/// Removes an object (with its children) at the end of the frame, or after `delay` seconds of
/// game time.
void Destroy(GameObject* object, float delay = 0.0f);
/// Removes a component at the end of the frame.
void Destroy(Component* component);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
