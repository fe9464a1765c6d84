#pragma once
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Node;
class Report;
class Collider;    // engine/physics
struct Collision;  // engine/physics

/// A behaviour attached to a game object. The engine calls its moments on the game thread:
///
///   Awake              once, when the object is first active (after the whole scene or template
///                      it belongs to was created and its fields were set)
///   OnEnable           each time it becomes enabled and active (right after Awake the first time)
///   Start              once, before its first FixedUpdate or Update; ordered by its type's
///                      execution order, then by creation, as FixedUpdate and Update are
///   FixedUpdate        each physics step (0.02 s of game time; none at time scale 0)
///   OnTriggerEnter     a collider entered its trigger, or its body entered a trigger
///   OnCollisionEnter   its body began touching another collider
///   Update             each frame
///   OnApplicationPause the application went to the background (true) or came back (false)
///   OnApplicationQuit  the application is about to quit
///   OnDisable          each time it stops being enabled and active (also before OnDestroy)
///   OnDestroy          once, when it is removed (destruction happens at the end of the frame)
///
/// Objects and components created or destroyed while moments run are queued and applied at
/// known points of the frame.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Node& node() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  /// The registered type name, or "" for a type that was never registered.
  const std::string& typeName() const;
  int executionOrder() const { return executionOrder_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Adds this component's part of the run report (called at exit for every live component).
  virtual void WriteReport(Report& /*report*/) const {}

  /// Starts a sequence on this component, running it at once up to its first wait. It ends when
  /// it returns, when stopped, or when this component's object becomes inactive or is destroyed.
  CoroutineHandle StartCoroutine(Coroutine coroutine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  /// Calls `fn` after `delay` seconds of game time, then every `period` seconds of game time
  /// (period <= 0: once). Calls are skipped while the object is inactive; they end with the
  /// component.
  void InvokeRepeating(std::function<void()> fn, float delay, float period);
  void Invoke(std::function<void()> fn, float delay) {
    InvokeRepeating(std::move(fn), delay, 0.0f);
  }
  void CancelInvoke();

  template <class T>
  T* GetComponent() const;

  /// Records a C++ type's registered name and execution order, so that components added by
  /// code get them too. Called by the component registry.
  static void RegisterTypeInfo(std::type_index type, const std::string* name, int executionOrder);
  /// The registered name of a C++ component type ("" when it is not registered).
  static const std::string& RegisteredName(std::type_index type);

 private:
  friend class Engine;
  friend class GameObject;
  // A type that keeps the default FixedUpdate or Update is not called for that moment again
  // after the first call, and a component with neither leaves the engine's update order: most
  // components (bodies, colliders, renderers) have no per-frame work. The defaults are private,
  // so that an override cannot call them and be taken for one.
  virtual void FixedUpdate() { keepsDefaultFixedUpdate_ = true; }
  virtual void Update() { keepsDefaultUpdate_ = true; }
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and no OnDisable since
  int executionOrder_ = 0;
  uint64_t creationSeq_ = 0;
  // Its index in the engine's list of components waiting for Start.
  size_t startSlot_ = static_cast<size_t>(-1);
  // Its index in the engine's update order, once started.
  size_t updateSlot_ = static_cast<size_t>(-1);
  // It started a sequence (or a repeating or delayed call) once: the engine's list may hold one.
  bool hadSequences_ = false;
  bool hadRepeatingCalls_ = false;
  bool keepsDefaultFixedUpdate_ = false;
  bool keepsDefaultUpdate_ = false;
  const std::string* typeName_ = nullptr;
};

}  // namespace engine
