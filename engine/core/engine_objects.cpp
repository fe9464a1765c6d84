// Objects and components: creation, activation, awakening, destruction and freeing.
#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/internal/engine_records.h"

namespace engine {

// The engine owns the object through its raw pointer in objects_ and deletes it in FreeObject;
// slot_ is its index there, so it can be struck out without a search.
GameObject* Engine::CreateObject(const std::string& name, Node* parent) {
  GameObject* o = new GameObject(name);
  o->slot_ = objects_.size();
  objects_.push_back(o);
  if (parent) {
    o->node_.SetParent(parent, false);
  }
  return o;
}

void Engine::OnComponentAttached(Component* c) {
  c->creationSeq_ = nextCreationSeq_++;
  c->slot_ = components_.size();
  components_.push_back(c);
  GameObject* o = c->gameObject_;
  if (o->destroying_) c->destroying_ = true;
  if (deferAwake_ == 0 && o->activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && o->activeInHierarchy_ && !c->destroying_) EnableComponent(c);
  }
}

void Engine::EnableComponent(Component* c) {
  if (c->onEnableCalled_ || c->destroying_) return;
  c->onEnableCalled_ = true;
  c->OnEnable();
  if (c->started_) return;
  // Disabling does not take a component out of pendingStart_, so one toggled before its Start is
  // still there and must not be added twice. The slot may be stale, hence the comparison of the
  // entry itself.
  if (c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c) return;
  c->startSlot_ = pendingStart_.size();
  pendingStart_.push_back(c);
}

// The flag pairs each OnDisable with an earlier OnEnable. The start queue and the update list are
// left alone; RunPendingStarts and UpdateComponents test the flag instead.
void Engine::DisableComponent(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  c->OnDisable();
}

void Engine::RefreshActive(GameObject* object) {
  Node* parent = object->node_.parent();
  ApplyActive(object, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void Engine::ApplyActive(GameObject* object, bool parentActive) {
  const bool active = parentActive && object->activeSelf_;
  // Children depend on this value alone, so when it has not changed the whole subtree can be left
  // as it is.
  if (active == object->activeInHierarchy_) return;
  object->activeInHierarchy_ = active;
  // While awakening is deferred only the flags change; Awaken goes by them once EndDeferredAwake
  // runs.
  if (deferAwake_ == 0) {
    // Components added by these moments are handled by their own attachment.
    const size_t n = object->components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = object->components_[i].get();
      if (c->destroying_) continue;
      if (active) {
        if (!object->activeInHierarchy_) break;
        if (!c->awoken_) {
          c->awoken_ = true;
          c->Awake();
        }
        if (c->enabled_ && object->activeInHierarchy_) EnableComponent(c);
      } else {
        DisableComponent(c);
        // Deactivating the object ends its sequences, while DisableComponent alone lets them run
        // on.
        StopCoroutines(c);
      }
    }
  }
  const std::vector<Node*> children = object->node_.children();
  for (Node* child : children) ApplyActive(child->gameObject(), object->activeInHierarchy_);
}

void Engine::BeginDeferredAwake() { ++deferAwake_; }

// Deferrals nest and only the outermost end awakens anything: with two open, the inner call lowers
// the count from 2 to 1 and ignores its roots, so the outer call must be given them all.
void Engine::EndDeferredAwake(const std::vector<GameObject*>& roots) {
  if (deferAwake_ > 0) --deferAwake_;
  if (deferAwake_ > 0) return;
  std::vector<Weak<GameObject>> live(roots.begin(), roots.end());
  for (const Weak<GameObject>& root : live)
    if (GameObject* o = root.get()) Awaken(o);
}

void Engine::Awaken(GameObject* object) {
  if (!object->activeInHierarchy_ || object->destroying_) return;
  const size_t n = object->components_.size();
  for (size_t i = 0; i < n && object->activeInHierarchy_; ++i) {
    Component* c = object->components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && object->activeInHierarchy_) EnableComponent(c);
  }
  const std::vector<Node*> children = object->node_.children();
  for (Node* child : children) Awaken(child->gameObject());
}

// Marks the whole tree at once, so updates and starts pass over it from now on although its memory
// goes later.
void Engine::MarkDestroying(GameObject* object) {
  std::vector<GameObject*> todo{object};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    for (Node* child : o->node_.children()) todo.push_back(child->gameObject());
  }
}

void Engine::Destroy(GameObject* object, float delay) {
  ENGINE_CHECK_FINITE("Engine.Destroy", object ? object->name() : "", delay);
  if (!object || object->destroying_) return;
  // A delayed object is not marked and goes on living as usual; called at game time 10 with a
  // delay of 2.5, it falls due at 12.5.
  if (delay > 0.0f) {
    delayedDestroys_.push_back(
        std::make_unique<DelayedDestroy>(DelayedDestroy{object, gameTime_ + delay}));
    return;
  }
  MarkDestroying(object);
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Node* root = &object->node_;
  while (root->parent()) root = root->parent();
  if (root != &object->node_)
    Debug::Warn("core", "DontDestroyOnLoad keeps the root of " + object->name() + " alive");
  // UnloadScene looks at roots only, so the mark would have no effect on a child.
  root->gameObject()->persistent_ = true;
}

void Engine::DestroyImmediate(GameObject* object) {
  if (!object) return;
  MarkDestroying(object);
  FreeObject(object);
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy may queue more destructions; they fall into the cleared queues and are taken by the
  // next pass, up to 16, after which the rest wait for the next call.
  for (int pass = 0; pass < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++pass) {
    std::vector<Weak<Component>> comps(componentDestroyQueue_.begin(),
                                       componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (const Weak<Component>& w : comps)
      if (Component* c = w.get()) FreeComponent(c);
    std::vector<Weak<GameObject>> objs(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (const Weak<GameObject>& w : objs)
      if (GameObject* o = w.get()) FreeObject(o);
  }
}

void Engine::FreeComponent(Component* c) {
  GameObject* o = c->gameObject_;
  c->destroying_ = true;
  DisableComponent(c);
  // OnDestroy answers Awake: a component that never awoke is not told.
  if (c->awoken_) c->OnDestroy();
  StopCoroutines(c);
  CancelInvokes(c);
  ForgetComponent(c);
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Engine::ForgetComponent(Component* c) {
  // Slots rather than searches, so that freeing a scene costs what it holds.
  if (c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c)
    pendingStart_[c->startSlot_] = nullptr;
  // Slots are nulled, not erased, to keep the other indices valid until Compact; the comparison
  // keeps a stale index from striking out another component.
  if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
  if (c->updateSlot_ < updateOrder_.size() && updateOrder_[c->updateSlot_] == c)
    updateOrder_[c->updateSlot_] = nullptr;
  compactNeeded_ = true;
}

void Engine::FreeObject(GameObject* object) {
  MarkDestroying(object);
  // The moments first, for the whole tree (each object before its children, as it stood when
  // its turn came); then the memory, so that no moment meets a freed object.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> todo{object};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    tree.push_back(o);
    // The size is read again each round, so that components added by a moment are disabled too.
    // All are disabled before the first OnDestroy of this object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      DisableComponent(c);
      StopCoroutines(c);
      CancelInvokes(c);
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) c->OnDestroy();
    }
    const std::vector<Node*>& children = o->node_.children();
    // Pushed last to first because the stack reverses them: children A, B go in as B, A, and A
    // with its subtree is handled before B.
    for (size_t i = children.size(); i-- > 0;) todo.push_back(children[i]->gameObject());
  }
  // Done after the moments, which could still reach the parent, and before the memory goes, so the
  // parent keeps no pointer to a deleted child.
  object->node_.DetachFromParent();
  // Set for the whole tree before the next loop, which uses it to tell members from newcomers.
  for (GameObject* o : tree) o->freeing_ = true;
  for (GameObject* o : tree) {
    // A child added under a dying object after its turn came lives on as a root.
    const std::vector<Node*> children = o->node_.children();
    for (Node* child : children)
      if (!child->gameObject()->freeing_) child->DetachFromParent();
    for (auto& c : o->components_) ForgetComponent(c.get());
    if (o->slot_ < objects_.size() && objects_[o->slot_] == o) objects_[o->slot_] = nullptr;
  }
  compactNeeded_ = true;
  for (GameObject* o : tree) delete o;
}

void Engine::Compact() {
  if (!compactNeeded_) return;
  compactNeeded_ = false;
  internal::CloseGaps(objects_, &GameObject::slot_);
  internal::CloseGaps(components_, &Component::slot_);
  internal::CloseGaps(updateOrder_, &Component::updateSlot_);
}

void Engine::RunDelayedDestroys() {
  std::vector<GameObject*> due;
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [&](const std::unique_ptr<DelayedDestroy>& d) {
                                          GameObject* o = d->object.get();
                                          if (!o) return true;
                                          if (gameTime_ + 1e-9 < d->until) return false;
                                          due.push_back(o);
                                          return true;
                                        }),
                         delayedDestroys_.end());
  // Destroyed only after the list has been rebuilt. An object with two due entries is turned away
  // the second time, being marked by then.
  for (GameObject* o : due) Destroy(o);
}

}  // namespace engine
