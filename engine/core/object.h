#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

/// Base of every engine-owned thing that game code can hold on to (objects and components).
/// Each has a unique id and a life token that `Weak` handles watch.
class Object {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t instanceId() const { return id_; }
  /// True once destruction was requested (the object is removed at the end of the frame).
  bool isDestroying() const { return destroying_; }

 protected:
  friend class Engine;
  friend class GameObject;
  template <class T>
  friend class Weak;
  uint64_t id_;
  size_t slot_ = static_cast<size_t>(-1);  // index in the engine's registry
  bool destroying_ = false;
  std::shared_ptr<char> life_;
};

/// A reference that reads as null once its object is freed.
template <class T>
class Weak {
 public:
  Weak() = default;
  // The token is watched straight from the object's: no owning copy is made on the way.
  Weak(T* p) : ptr_(p) {  // NOLINT: implicit by design
    if (p) life_ = p->life_;
  }
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  /// Null also while destruction is pending.
  T* alive() const {
    T* p = get();
    return (p && !p->isDestroying()) ? p : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Weak& o) const { return get() == o.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
